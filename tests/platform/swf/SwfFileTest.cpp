// What a file may hold around its pictures: any version number, tags we do
// not know, odd stage rectangles, tags after the last frame, a last tag that
// runs past the end, several background colours; and the command-line
// renderer in both of its modes.
#include "SwfTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Rewrites the stage rectangle of an uncompressed movie.
QByteArray withStage(const QByteArray& file, int bits, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1)
{
    // Reads the old field width from the top five bits of byte 8, the first byte after the
    // eight-byte header, and rounds the rectangle up to whole bytes: for 15-bit fields, 5 + 60 =
    // 65 bits take (65 + 7) / 8 = 9 bytes. The movie must be uncompressed, since these bytes are
    // read in place.
    const int oldBits = std::uint8_t(file[8]) >> 3;
    const int oldBytes = (5 + 4 * oldBits + 7) / 8;
    BitWriter r;
    // The new width goes first, then each coordinate is masked to that many bits, so a value too
    // large for the width loses its high bits rather than spilling into the next field.
    r.ub(std::uint32_t(bits), 5);
    for (std::uint32_t v : {x0, x1, y0, y1})
        r.ub(v & ((1u << bits) - 1), bits); // raw bits, as a writer that ignores the sign would store them
    r.align();
    // Keeps the eight header bytes, puts the new rectangle in place of the old one and appends
    // everything after the old rectangle unchanged.
    QByteArray out = file.left(8) + r.data() + file.mid(8 + oldBytes);
    // The new rectangle may be longer or shorter than the old one, so the file length in bytes 4
    // to 7 is rewritten, lowest byte first, from the spliced size.
    const std::uint32_t len = std::uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((len >> (8 * i)) & 0xff);
    return out;
}

// Builds a long-form tag header: the low six bits all set (0x3f) mean the length is in the 32-bit
// field that follows, so any length can be claimed, whatever bytes really follow.
QByteArray tagHeader(int code, std::uint32_t length)
{
    BitWriter w;
    w.u16((code << 6) | 0x3f);
    w.u32(length);
    return w.data();
}

} // namespace

// Each parameter is the version number written into the file header and expected back from the
// parser.
class FileVersions : public ::testing::TestWithParam<int> {};

TEST_P(FileVersions, EveryVersionPlaysTheTagsWeKnowAndSkipsTheRest)
{
    SwfWriter w(QSizeF(100, 100), 10, GetParam());
    w.setBackground(QColor(0, 0, 120));
    // Unknown codes 1000, 1001 and 1002 sit at the top level, inside the sprite and between two
    // placements; the red and green checks show that none of them stops the tags after it from
    // being played.
    w.tag(1000, QByteArray("\x01\x02\x03\x04\x05", 5)); // a tag nobody knows
    w.tag(77, QByteArray("<rdf/>\0", 7));               // metadata: known, nothing to show
    int red = rectShape(w, {10, 10, 30, 30}, Qt::red, 3);
    TimelineWriter sprite;
    sprite.tag(1001, QByteArray(40, 'x'));
    sprite.place(1, rectShape(w, {0, 0, 20, 20}, Qt::green), at(0, 0));
    sprite.showFrame();
    int sp = w.defineSprite(sprite);
    w.place(1, red);
    w.tag(1002, QByteArray());
    w.place(2, sp, at(60, 60));
    w.showFrame();
    auto m = Movie::parse(w.finish(SwfWriter::Compression::Zlib));
    ASSERT_TRUE(m->isValid()) << m->error().toStdString();
    EXPECT_EQ(m->version(), GetParam());
    QImage img = Player(m).renderImage({100, 100});
    EXPECT_TRUE(colorNear(img, 25, 25, Qt::red));
    EXPECT_TRUE(colorNear(img, 70, 70, Qt::green));
    // (50, 5) lies outside both squares, so it shows the background colour.
    EXPECT_TRUE(colorNear(img, 50, 5, QColor(0, 0, 120)));
}

// The versions run from 1 up to 255, the largest value the header's one-byte version field can
// hold.
INSTANTIATE_TEST_SUITE_P(OneToTheLast, FileVersions, ::testing::Values(1, 3, 6, 8, 10, 11, 15, 19, 32, 43, 44, 255));

TEST(SwfFile, StageFieldsThatReadBackNegativeAreTakenAsMeant)
{
    // 800 x 600 px stored in 15-bit fields: 16000 twips does not fit a signed
    // 15-bit field and reads back negative.
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    w.place(1, rectShape(w, {0, 0, 400, 300}, Qt::red));
    w.showFrame();
    const QByteArray file = withStage(w.finish(), 15, 0, 16000, 0, 12000);
    auto m = Movie::parse(file);
    ASSERT_TRUE(m->isValid()) << m->error().toStdString();
    // The parsed rectangle equals the written twip values, 16000 x 12000 twips being 800 x 600 px.
    EXPECT_EQ(m->frameRect(), QRectF(0, 0, 16000, 12000));
    // At 80 x 60 the stage is drawn at a tenth of its size, so the 400 x 300 px red rectangle
    // covers x 0..40 and y 0..30: (10, 10) falls inside it and (60, 45) outside.
    QImage img = Player(m).renderImage({80, 60});
    EXPECT_TRUE(colorNear(img, 10, 10, Qt::red)); // the red quarter of the stage
    EXPECT_TRUE(colorNear(img, 60, 45, Qt::white));
}

TEST(SwfFile, AStageWithoutAreaGetsTheDefaultSize)
{
    struct Case {
        const char* name;
        int bits;
        std::uint32_t x0, x1, y0, y1;
    };
    for (const Case& c :
         {Case{"all zero", 0, 0, 0, 0, 0}, Case{"inverted", 16, 2000, 1000, 0, 2000}, Case{"flat", 16, 0, 2000, 500, 500}}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.place(1, rectShape(w, {0, 0, 100, 100}, Qt::blue));
        w.showFrame();
        auto m = Movie::parse(withStage(w.finish(), c.bits, c.x0, c.x1, c.y0, c.y1));
        ASSERT_TRUE(m->isValid()) << c.name;
        EXPECT_EQ(m->sizePixels(), QSizeF(550, 400)) << c.name;
        QImage img = Player(m).renderImage({550, 400});
        // The 100 px square still covers (50, 50) at one pixel per stage pixel in the 550 x 400
        // picture.
        EXPECT_TRUE(colorNear(img, 50, 50, Qt::blue)) << c.name;
    }
}

TEST(SwfFile, TagsAfterTheLastFrameAndALastTagPastTheEndArePlayed)
{
    SwfWriter w = movie100();
    int red = rectShape(w, {0, 0, 50, 50}, Qt::red);
    int blue = rectShape(w, {50, 50, 50, 50}, Qt::blue);
    w.place(1, red);
    w.showFrame();
    w.place(2, blue); // no ShowFrame after it
    QByteArray trailing = w.finish();
    // Drops the two-byte End tag, so the file ends right after the PlaceObject of blue.
    trailing.chop(2); // and no End tag either
    auto m = Movie::parse(trailing);
    ASSERT_TRUE(m->isValid());
    Player p(m);
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 25, 25, Qt::red));
    // Before any tick only the first frame is shown, so the trailing placement has not happened
    // yet.
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 75, 75, Qt::white));
    p.tick();
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 75, 75, Qt::blue));

    // The last tag, a ShowFrame, says it is 1000 bytes long; the file ends first.
    SwfWriter v = movie100();
    v.place(1, rectShape(v, {0, 0, 50, 50}, Qt::green));
    QByteArray cut = v.finish();
    cut.chop(2);
    // Tag code 1 is ShowFrame; it claims 1000 bytes while only 7 remain, and the parse must still
    // succeed with the one frame before it.
    cut += tagHeader(1, 1000) + QByteArray(7, '\0');
    auto n = Movie::parse(cut);
    ASSERT_TRUE(n->isValid());
    EXPECT_EQ(n->frameCount(), 1);
    EXPECT_TRUE(colorNear(Player(n).renderImage({100, 100}), 25, 25, Qt::green));
}

TEST(SwfFile, TheFirstBackgroundColourCounts)
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(QColor(10, 200, 30));
    TimelineWriter sprite;
    // Tag 9 sets the background; its three bytes are red, green and blue, so this sprite's own
    // colour is red.
    sprite.tag(9, QByteArray("\xff\x00\x00", 3)); // a sprite's own: later, ignored
    sprite.showFrame();
    w.place(1, w.defineSprite(sprite));
    w.setBackground(QColor(200, 0, 200));
    w.showFrame();
    w.setBackground(Qt::yellow);
    w.showFrame();
    auto m = Movie::parse(w.finish());
    EXPECT_EQ(m->background(), QColor(10, 200, 30));
    Player p(m);
    // Advances to the second frame, which holds the later top-level background tag, to show that
    // it does not replace the first one.
    p.tick();
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 50, 50, QColor(10, 200, 30)));

    // No tag at all: white. One only inside a sprite: that one.
    SwfWriter none(QSizeF(100, 100), 10);
    none.showFrame();
    EXPECT_EQ(Movie::parse(none.finish())->background(), QColor(Qt::white));
    SwfWriter inner(QSizeF(100, 100), 10);
    TimelineWriter s2;
    s2.tag(9, QByteArray("\x00\x00\xff", 3));
    s2.showFrame();
    inner.place(1, inner.defineSprite(s2));
    inner.showFrame();
    EXPECT_EQ(Movie::parse(inner.finish())->background(), QColor(Qt::blue));
}

// --- swfframe ------------------------------------------------------------------

namespace {

struct ToolRun {
    int exitCode = -1;
    QImage image;
    QString err;
};

// Runs the tool built at SWFFRAME_PATH and waits up to 60 s; on timeout the result keeps exit code
// -1 and no image. The PNG is loaded only when a path is given, after the process has ended.
ToolRun swfframe(const QStringList& args, const QString& outPng)
{
    QProcess p;
    p.setProgram(QStringLiteral(SWFFRAME_PATH));
    p.setArguments(args);
    p.start();
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    if (!outPng.isEmpty())
        r.image = QImage(outPng);
    return r;
}

// Frames: 1 red, 2 green, 3 blue with a stop, 4 yellow.
QByteArray stopMovie()
{
    SwfWriter w = movie100();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int f = 0; f < 4; ++f) {
        int id = rectShape(w, {0, 0, 100, 100}, colours[f]);
        if (f == 0)
            w.place(1, id);
        else
            w.replace(1, id);
        if (f == 2)
            w.doAction({{Action::Stop, 0, {}}});
        w.showFrame();
    }
    return w.finish();
}

} // namespace

TEST(SwfFrameTool, FrameModeAndTicksModeDrawWhatTheyPromise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString movie = dir.filePath("m.swf"), out = dir.filePath("o.png");
    {
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(stopMovie()), stopMovie().size());
    }
    struct Case {
        QStringList args;
        QColor expected;
    };
    const std::vector<Case> cases = {
        {{movie, "1", "50x50", out}, Qt::red},
        {{movie, "4", "50x50", out}, Qt::yellow}, // frame mode steps over the stop
        {{"--ticks", "0", movie, "50x50", out}, Qt::red},
        {{"--ticks", "1", movie, "50x50", out}, Qt::green},
        {{"--ticks", "2", movie, "50x50", out}, Qt::blue},
        {{"--ticks", "9", movie, "50x50", out}, Qt::blue}, // the stop holds
    };
    for (const Case& c : cases) {
        // Removing the output first keeps a PNG left by an earlier case from passing this one.
        QFile::remove(out);
        ToolRun r = swfframe(c.args, out);
        ASSERT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        ASSERT_EQ(r.image.size(), QSize(50, 50)) << c.args.join(' ').toStdString();
        EXPECT_TRUE(colorNear(r.image, 25, 25, c.expected)) << c.args.join(' ').toStdString();
    }
}

TEST(SwfFrameTool, TicksLoopAtTheEndAndRunGotos)
{
    // Three frames red, green, blue. The second movie's frame 2 jumps back to
    // frame 1; a goto stops the timeline, so that movie rests on red.
    QTemporaryDir dir;
    const QString loopMovie = dir.filePath("loop.swf"), gotoMovie = dir.filePath("goto.swf"), out = dir.filePath("o.png");
    auto save = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    };
    SwfWriter w = movie100();
    SwfWriter g = movie100();
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int f = 0; f < 3; ++f) {
        int a = rectShape(w, {0, 0, 100, 100}, colours[f]);
        int b = rectShape(g, {0, 0, 100, 100}, colours[f]);
        if (f == 0) {
            w.place(1, a);
            g.place(1, b);
        } else {
            w.replace(1, a);
            g.replace(1, b);
        }
        if (f == 1)
            g.doAction({{Action::GotoFrame, 0, {}}});
        w.showFrame();
        g.showFrame();
    }
    ASSERT_TRUE(save(loopMovie, w.finish()));
    ASSERT_TRUE(save(gotoMovie, g.finish()));
    // The looping movie wraps after its third frame: tick 3 is red again, and tick 5 is blue (0
    // red, 1 green, 2 blue, 3 red, 4 green, 5 blue).
    for (auto [file, ticks, colour] : {std::tuple{loopMovie, 3, QColor(Qt::red)}, std::tuple{loopMovie, 5, QColor(Qt::blue)},
                                       std::tuple{gotoMovie, 1, QColor(Qt::red)}, std::tuple{gotoMovie, 4, QColor(Qt::red)}}) {
        ToolRun r = swfframe({"--ticks", QString::number(ticks), file, "20x20", out}, out);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(colorNear(r.image, 10, 10, colour)) << file.toStdString() << " after " << ticks;
    }
}

TEST(SwfFrameTool, BadArgumentsAndUnreadableMoviesAreRefusedClearly)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("o.png"), junk = dir.filePath("junk.swf");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a movie");
    }
    // Negative ticks, a size without an x and frame 0 give exit code 2. The junk movie would give
    // 1, so code 2 shows the arguments are checked before the movie is read.
    EXPECT_EQ(swfframe({"--ticks", "-1", junk, "10x10", out}, {}).exitCode, 2);
    EXPECT_EQ(swfframe({"--ticks", "1", junk, "10by10", out}, {}).exitCode, 2);
    EXPECT_EQ(swfframe({junk, "0", "10x10", out}, {}).exitCode, 2);
    ToolRun r = swfframe({"--ticks", "1", junk, "10x10", out}, {});
    // An unreadable movie gives exit code 1, an error that names the file, and no output PNG.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("junk.swf")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    ToolRun help = swfframe({"--help"}, {});
    EXPECT_EQ(help.exitCode, 0);
}
