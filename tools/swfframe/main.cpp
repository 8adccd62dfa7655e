// swfframe movie.swf FRAME WIDTHxHEIGHT out.png
// Writes frame FRAME (1 = the first) of the movie as a PNG, drawn as the
// player control draws it (whole movie in view, proportions kept).
#include "platform/swf/SwfPlayer.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: swfframe movie.swf FRAME WIDTHxHEIGHT out.png\n");
        return 2;
    }
    bool ok = false;
    int frame = args[2].toInt(&ok);
    auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[3]);
    if (!ok || frame < 1 || !size.hasMatch() || size.captured(1).toInt() < 1 || size.captured(2).toInt() < 1
        || size.captured(1).toInt() > 16384 || size.captured(2).toInt() > 16384) {
        std::fprintf(stderr, "swfframe: FRAME must be 1 or more and the size WIDTHxHEIGHT (at most 16384 each)\n");
        return 2;
    }
    auto movie = zv::swf::Movie::load(args[1]);
    if (!movie->isValid()) {
        std::fprintf(stderr, "swfframe: %s: %s\n", qPrintable(args[1]), qPrintable(movie->error()));
        return 1;
    }
    if (frame > movie->frameCount()) {
        std::fprintf(stderr, "swfframe: the movie has %d frames\n", movie->frameCount());
        return 1;
    }
    zv::swf::Player player(movie);
    // Play up to the frame as the player would, so sprites and actions have run.
    for (int i = 1; i < frame && player.currentFrame() < frame - 1; ++i) {
        int before = player.currentFrame();
        player.tick();
        if (player.currentFrame() == before && !player.isPlaying())
            player.gotoFrame(before + 1);
    }
    QImage img = player.renderImage(QSize(size.captured(1).toInt(), size.captured(2).toInt()));
    if (!img.save(args[4], "PNG")) {
        std::fprintf(stderr, "swfframe: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
