#include "Windows.h"

#include "platform/probe/ScreenProbe.h"
#include "platform/system/FontConfigWarmUp.h"
#include "platform/system/WindowSystem.h"
#include "services/FormAvvio.h"
#include "services/Programma.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The splash's first text needs the font configuration: it is read
    // meanwhile, while the application connects to the window system, and
    // the stand-in for each font family the splash names, where the machine
    // lacks it, is found there too.
    std::vector<std::string> families;
    for (const QString& family : zv::fontFamilies(zv::FormAvvio::layout()))
        families.push_back(family.toStdString());
    zv::FontConfigWarmUp fonts(std::move(families));
    // Through XWayland in a Wayland session, where the pointer can be held
    // (WindowSystem.h); before the application object picks a plugin.
    zv::chooseWindowSystem();
    QApplication app(argc, argv);
    fonts.substituteMissing();
    QApplication::setApplicationName(QStringLiteral("Zirvano"));
    zv::registerWindows();
    zv::installScreenProbe(); // only when ZIRVANO_PROBE_FILE names a file (README)
    return zv::EseguiProgramma();
}
