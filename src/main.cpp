#include "platform/media/SwfFlashPlayer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zirvano"));
    zv::installSwfFlashPlayer();   // Flash controls play with our own SWF player
    return 0;
}
