#include "platform/probe/ScreenProbe.h"
#include "platform/system/FontConfigWarmUp.h"
#include "services/Programma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The splash's first text needs the font configuration: it is read
    // meanwhile, while the application connects to the window system.
    const zv::FontConfigWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zirvano"));
    zv::installScreenProbe(); // only under the end-to-end tests' variable
    return zv::EseguiProgramma();
}
