#include "services/Programma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zirvano"));
    return zv::EseguiProgramma();
}
