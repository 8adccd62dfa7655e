// swfframe: draws a movie as the player control draws it and writes a PNG.
// Two ways of choosing the picture (see usage below and README.md):
//   swfframe movie.swf FRAME WIDTHxHEIGHT out.png         frame FRAME of the timeline
//   swfframe --ticks N movie.swf WIDTHxHEIGHT out.png     the stage after N frames of playback
#include "platform/swf/SwfPlayer.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char* const usage = "usage: swfframe movie.swf FRAME WIDTHxHEIGHT out.png\n"
                          "       swfframe --ticks N movie.swf WIDTHxHEIGHT out.png\n"
                          "\n"
                          "Draws the movie into a WIDTHxHEIGHT picture as the player control does (whole\n"
                          "movie in view, proportions kept, centred on the background colour) and writes\n"
                          "it as a PNG.\n"
                          "\n"
                          "FRAME (1 = the first) shows that frame of the main timeline: the timeline is\n"
                          "played up to it, and a stop on the way is passed over, so every frame can be\n"
                          "reached.\n"
                          "\n"
                          "--ticks N shows the stage after N frames of playback, exactly as the control\n"
                          "shows it after N ticks of its frame clock: the movie starts on its first frame\n"
                          "(N = 0 draws that), every tick runs the frame's actions, a stop stops the\n"
                          "timeline there while sprites go on, gotos jump, and the end of the timeline\n"
                          "loops back to the first frame.\n"
                          "\n"
                          "Exit status: 0 written, 1 the movie cannot be read or the PNG not written,\n"
                          "2 wrong arguments.\n";

int bad(const char* message)
{
    std::fprintf(stderr, "swfframe: %s\n%s", message, usage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    bool ticksMode = false;
    int count = 0;
    bool ok = false;
    if (!args.isEmpty() && args.first() == u"--ticks") {
        if (args.size() != 5)
            return bad("--ticks takes N, the movie, the size and the output file");
        ticksMode = true;
        count = args[1].toInt(&ok);
        if (!ok || count < 0)
            return bad("N must be 0 or more");
        args = args.mid(2);
        args.insert(1, QString()); // same positions as the frame form
    } else {
        if (args.size() != 4)
            return bad("wrong number of arguments");
        count = args[1].toInt(&ok);
        if (!ok || count < 1)
            return bad("FRAME must be 1 or more");
    }
    auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[2]);
    const int width = size.hasMatch() ? size.captured(1).toInt() : 0, height = size.hasMatch() ? size.captured(2).toInt() : 0;
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return bad("the size is WIDTHxHEIGHT, each 1 to 16384");

    auto movie = zv::swf::Movie::load(args[0]);
    if (!movie->isValid()) {
        std::fprintf(stderr, "swfframe: %s: %s\n", qPrintable(args[0]), qPrintable(movie->error()));
        return 1;
    }
    zv::swf::Player player(movie);
    if (ticksMode) {
        player.setLoop(true);
        for (int i = 0; i < count; ++i)
            player.tick();
    } else {
        // A movie without frames still has a stage: its first frame is the background.
        if (count > std::max(1, movie->frameCount())) {
            std::fprintf(stderr, "swfframe: the movie has %d frames\n", movie->frameCount());
            return 1;
        }
        // Play up to the frame, so sprites and actions have run; a stop on
        // the way is stepped over.
        for (int i = 1; i < count && player.currentFrame() < count - 1; ++i) {
            int before = player.currentFrame();
            player.tick();
            if (player.currentFrame() == before && !player.isPlaying())
                player.gotoFrame(before + 1);
        }
    }
    QImage img = player.renderImage(QSize(width, height));
    if (!img.save(args[3], "PNG")) {
        std::fprintf(stderr, "swfframe: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
