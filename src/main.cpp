#include "platform/probe/ScreenProbe.h"
#include "services/Programma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zirvano"));
    zv::installScreenProbe(); // only under the end-to-end tests' variable
    return zv::EseguiProgramma();
}
