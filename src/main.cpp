#include "platform/probe/ScreenProbe.h"
#include "platform/system/FontConfigWarmUp.h"
#include "services/Programma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The splash's first text needs the font configuration: it is read
    // meanwhile, while the application connects to the window system, and
    // the stand-in for the splash's font family, where the machine lacks it,
    // is found there too.
    zv::FontConfigWarmUp fonts({"Comic Sans MS"});
    QApplication app(argc, argv);
    fonts.substituteMissing();
    QApplication::setApplicationName(QStringLiteral("Zirvano"));
    zv::installScreenProbe(); // only under the end-to-end tests' variable
    return zv::EseguiProgramma();
}
