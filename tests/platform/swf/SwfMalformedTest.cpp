// Files that are not movies, are cut short, lie about their lengths or are
// built to hurt: the player shows what it could parse, or nothing, and
// never crashes, hangs or takes memory without bound.
#include "SwfTestSupport.h"
#include "platform/swf/SwfReader.h"

#include <QBuffer>
#include <QImageWriter>

#include <ctime>
#include <random>

#include <zlib.h>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Parses, plays a few frames and draws; returns the movie for checks.
std::shared_ptr<const Movie> exercise(const QByteArray& file, int* liveInstances = nullptr)
{
    // Movie::parse is given every input as it stands, and the result is always handed to a Player,
    // so the player code also runs on movies that failed to parse.
    auto m = Movie::parse(file);
    Player p(m);
    // Each round draws the current frame before advancing, and then rewind and a last draw run the
    // path back to the first frame after playback has moved on.
    for (int i = 0; i < 3; ++i) {
        p.renderImage({40, 40});
        p.tick();
    }
    p.rewind();
    p.renderImage({40, 40});
    // The count is read after the final draw. The movie is returned as a shared pointer, so it
    // outlives the player that is destroyed here.
    if (liveInstances)
        *liveInstances = p.liveInstances();
    return m;
}

QByteArray richMovie()
{
    // Builds a two-frame movie with two bitmap kinds, gradient and bitmap fills, a font, static
    // and edit text, a morph, a sprite, a button, a clip layer, a label and an action, so random
    // damage can land in many different parsers.
    SwfWriter w = movie100();
    QImage img(3, 3, QImage::Format_ARGB32);
    img.fill(QColor(10, 200, 30, 200));
    // The same 3x3 half-transparent image is stored once per bitmap tag kind, and each copy is
    // used as a fill below.
    int bmp = w.defineBitsLossless(img, 3, true);
    int jpg = w.defineBitsJpeg3(img);
    ShapeBuilder s;
    Matrix m;
    m.a = m.d = 20;
    int f1 = s.addFill(linearFill({{0, Qt::red}, {1, Qt::blue}}, gradientBox({0, 0, 400, 400})));
    int l1 = s.addLine(lineStyle(40, Qt::green, Qt::SquareCap, Qt::MiterJoin));
    s.rect({0, 0, 400, 400}, f1, l1);
    // Starts a new style group partway through the shape, so the reader also meets a style table
    // switch inside one shape.
    s.newStyles();
    s.rect({100, 100, 300, 300}, s.addFill(bitmapFill(std::uint16_t(bmp), m, true)));
    s.ellipse({300, 300}, 100, 80, s.addFill(bitmapFill(std::uint16_t(jpg), m, false)));
    int shape = w.defineShape(s);
    GlyphSpec g{u'A', {}};
    g.shape.rect({0, -1024, 512, 1024}, 1);
    int font = w.defineFont("F", {g}, 2);
    TextRun r;
    r.font = font;
    r.color = Qt::black;
    r.x = 0;
    r.y = 300;
    // Both entries use glyph index 0, the font's only glyph, and advance 300 each.
    r.glyphs = {{0, 300}, {0, 300}};
    int text = w.defineText({0, 0, 1000, 400}, {}, {r});
    EditTextSpec e;
    e.bounds = {0, 0, 1000, 400};
    e.text = "hello";
    e.font = font;
    int edit = w.defineEditText(e);
    ShapeBuilder a, b;
    a.rect({0, 0, 200, 200}, a.addFill(solidFill(Qt::red)));
    b.rect({100, 100, 300, 300}, b.addFill(solidFill(Qt::blue)));
    int morph = w.defineMorphShape(a, b);
    TimelineWriter sprite;
    sprite.place(1, shape);
    sprite.showFrame();
    sprite.place(2, morph, PlaceOptions{{}, {}, std::uint16_t(1000), {}, {}, {}, {}});
    sprite.showFrame();
    int sp = w.defineSprite(sprite);
    int button = w.defineButton2({{1, sp, 1, {}, {}, {}, {}}});
    PlaceOptions clip;
    clip.clipDepth = 4;
    // With clipDepth 4, the shape at depth 1 masks the layers above it up to depth 4 (sprite, text
    // and edit text). The button at depth 5 lies outside the mask.
    w.place(1, shape, clip);
    w.place(2, sp);
    w.place(3, text);
    w.place(4, edit);
    w.place(5, button);
    w.frameLabel("one");
    w.showFrame();
    // Frame 2 jumps back to the label on frame 1 and plays, and it also removes the sprite at
    // depth 2. Ticking therefore loops between both frames, and each return to frame 1 has to
    // rebuild depth 2.
    w.doAction({{Action::GotoLabel, 0, "one"}, {Action::Play, 0, {}}});
    w.remove(2);
    w.showFrame();
    return w.finish();
}

QByteArray zlibWrap(char sig, const QByteArray& body, std::uint32_t fileLength)
{
    // compressBound gives the worst-case size. compress2 then lowers size to the real length, and
    // the resize trims the buffer to it.
    uLongf size = compressBound(uLong(body.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size()),
              1);
    out.resize(qsizetype(size));
    BitWriter h;
    // The header is the signature byte, "WS" and version 10, followed by a length the caller
    // picks, so a test can state a length that does not match the body.
    h.u8(sig);
    h.u8('W');
    h.u8('S');
    h.u8(10);
    h.u32(fileLength);
    h.bytes(out);
    return h.data();
}

// A movie whose only content is one raw tag.
QByteArray withTag(int code, const QByteArray& body, bool place = true)
{
    SwfWriter w = movie100();
    w.tag(code, body);
    // Places character 1, which the raw bodies below define by starting with le16(1), so the
    // player also has to build and draw whatever the tag produced. Pass false when the body is not
    // something to place.
    if (place)
        w.place(1, 1);
    w.showFrame();
    return w.finish();
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Thread CPU time in milliseconds; for example, 2 s and 500000 ns give 2000.5.
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Little-endian 16 bits: le16(0x1234) gives the bytes 0x34, 0x12.
QByteArray le16(int v) { return QByteArray(1, char(v & 0xff)) + QByteArray(1, char((v >> 8) & 0xff)); }

struct Case {
    const char* name;
    // Built only when the case's test runs, so large inputs such as the 80 MiB zero body exist
    // only during their own case.
    std::function<QByteArray()> file;
    bool valid; // whether a movie (possibly empty) should come out
};

// Each Case becomes one test, named by the lambda at the end of the instantiation.
class Malformed : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Malformed, NeverCrashesAndStaysCheap)
{
    QByteArray file = GetParam().file();
    // Cheap in the processor time of this thread, which other work on the
    // machine does not stretch as it stretches the clock on the wall; the
    // sanitizers' checks make every step a few times dearer.
#ifdef __SANITIZE_ADDRESS__
    constexpr double limitMs = 15000;
#else
    constexpr double limitMs = 5000;
#endif
    // Timing starts after the file is built, so making the input does not count against the limit.
    const double start = threadCpuMs();
    int live = 0;
    auto m = exercise(file, &live);
    // On a mismatch, the parser's error text is printed with the failure.
    EXPECT_EQ(m->isValid(), GetParam().valid) << m->error().toStdString();
    EXPECT_LE(live, limits::maxInstances);
    EXPECT_LT(threadCpuMs() - start, limitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Malformed,
    ::testing::Values(
        Case{"Empty", [] { return QByteArray(); }, false},
        Case{"NotAMovie", [] { return QByteArray("This is a text file, not a movie at all."); }, false},
        Case{"HeaderOnly", [] { return QByteArray("FWS\x0a", 4); }, false},
        Case{"NoBodyAfterHeader", [] { return QByteArray("FWS\x0a\xff\xff\xff\xff", 8); }, false},
        Case{"ZeroSizedStage", [] { return QByteArray("FWS\x0a\x20\x00\x00\x00\x00\x00\x0c\x01\x00", 13); }, true},
        Case{"CwsGarbageStream", [] { return QByteArray("CWS\x0a\x00\x10\x00\x00garbagegarbage", 22); }, false},
        Case{"CwsCutShort", [] { return zlibWrap('C', richMovie().mid(8), 5000).left(300); }, true},
        Case{"CwsLiesAboutLength", [] { return zlibWrap('C', richMovie().mid(8), 0xffffffffu); }, true},
        Case{"CwsBombIsCapped", [] { return zlibWrap('C', QByteArray("\x00\x00", 2) + QByteArray(80 << 20, '\0'), 0xffffffffu); },
             true},
        Case{"ZwsTooShort", [] { return QByteArray("ZWS\x0d\x40\x00\x00\x00\x01\x02", 10); }, false},
        Case{"ZwsHugeDictionary",
             [] {
                 // The length is passed explicitly because the literal contains zero bytes, which
                 // would otherwise end it early.
                 return QByteArray("ZWS\x0d\x40\x00\x00\x00\x10\x00\x00\x00\x5d\xff\xff\xff\xff"
                                   "abcdefghijklmnop",
                                   33);
             },
             false},
        Case{"ZwsCutShort",
             [] {
                 SwfWriter w = movie100();
                 w.place(1, rectShape(w, {0, 0, 50, 50}, Qt::red));
                 w.showFrame();
                 // Dropping the last ten bytes cuts the LZMA stream before its end. The
                 // expectation is still a movie, because the part that decoded is kept.
                 return w.finish(SwfWriter::Compression::Lzma).chopped(10);
             },
             true},
        Case{"TagLengthPastTheEnd", [] { return richMovie().left(40) + QByteArray("\xff\x0f\xff\xff\xff\x7f", 6); }, true},
        Case{"ShapeWithHugeStyleCounts", [] { return withTag(22, le16(1) + QByteArray("\x00\x00\xff\xff\xff", 5)); }, true},
        Case{"LosslessClaimsHugeSize",
             [] { return withTag(36, le16(1) + QByteArray("\x05\xff\xff\xff\xff", 5) + QByteArray(100, 'x')); }, true},
        Case{"LosslessTooLittleData",
             [] { return withTag(20, le16(1) + QByteArray("\x05\x40\x00\x40\x00", 5) + QByteArray("\x78\x9c\x63\x00\x00", 5)); },
             true},
        Case{"JpegClaimsHugeSize",
             [] {
                 QImage img(8, 8, QImage::Format_RGB32);
                 img.fill(Qt::red);
                 QByteArray jpeg;
                 QBuffer buf(&jpeg);
                 buf.open(QIODevice::WriteOnly);
                 QImageWriter(&buf, "JPG").write(img);
                 // If the SOF0 marker is missing, indexOf gives -1 and the image stays intact.
                 qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
                 if (sof > 0) {
                     // In a SOF0 segment, the two bytes of height and the two bytes of width
                     // follow the marker, the length and the precision byte. Both dimensions
                     // become 0xfefe (65278) while the data stays 8x8.
                     jpeg[sof + 5] = jpeg[sof + 6] = jpeg[sof + 7] = jpeg[sof + 8] = char(0xfe);
                 }
                 return withTag(21, le16(1) + jpeg);
             },
             true},
        Case{"FontWithBogusOffsets",
             [] { return withTag(48, le16(1) + QByteArray("\x08\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 13)); }, true},
        Case{"GlyphsShareOneOutline",
             [] {
                 // 3000 glyphs whose offsets all point at one long outline.
                 const int n = 3000;
                 BitWriter b;
                 b.u16(1);
                 b.u8(0x08);
                 b.u8(0);
                 b.u8(0);
                 // The glyph count is followed by one four-byte offset per glyph and then one more
                 // offset for the code table.
                 b.u16(n);
                 const QByteArray outline = QByteArray(1, '\x10') + QByteArray(30000, '\xff');
                 for (int i = 0; i < n; ++i)
                     b.u32(std::uint32_t(n + 1) * 4);
                 b.u32(std::uint32_t(n + 1) * 4 + std::uint32_t(outline.size()));
                 b.bytes(outline);
                 return withTag(48, b.data(), false);
             },
             true},
        Case{"TextWithUnknownFont",
             [] { return withTag(11, le16(1) + QByteArray("\x00\x00\x08\x08\x8f\x07\x00\x14\x05\xff\xff\xff", 12)); }, true},
        Case{"ButtonWithItselfInside",
             [] { return withTag(34, le16(1) + QByteArray("\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 11)); }, true},
        Case{"PlaceUndefinedCharacter",
             [] {
                 SwfWriter w = movie100();
                 // No character has id 999, and depth 7 below was never filled, so both the place
                 // and the modify refer to things that do not exist.
                 w.place(1, 999);
                 w.modify(7, at(1, 1));
                 w.showFrame();
                 return w.finish();
             },
             true},
        Case{"SpriteContainsItself",
             [] {
                 // The first id the writer hands out is 1: the sprite places itself, twice.
                 SwfWriter w = movie100();
                 TimelineWriter s;
                 s.place(1, 1);
                 s.place(2, 1, at(1, 1));
                 s.showFrame();
                 // The writer gives the sprite id 1, the id its own timeline places at depths 1
                 // and 2, so expanding it would recurse without end unless the player stops it.
                 w.defineSprite(s);
                 w.place(1, 1);
                 w.showFrame();
                 return w.finish();
             },
             true},
        Case{"ManyFramesOfNothing",
             [] {
                 SwfWriter w = movie100();
                 // 40000 empty frames exercise the cost of frame bookkeeping rather than drawing.
                 for (int i = 0; i < 40000; ++i)
                     w.showFrame();
                 return w.finish();
             },
             true},
        Case{"ActionsWithBadLengths",
             [] {
                 return withTag(12,
                                QByteArray("\x81\xff\xff\x8c\x05\x00"
                                           "ab",
                                           8),
                                false);
             },
             true},
        Case{"FiltersAtTheirLargest",
             [] {
                 // Widest blurs, most passes, a shadow cast far away, every
                 // filter of the list on a large object, in a group of its own.
                 SwfWriter w = movie100();
                 FilterList all;
                 // Covers every filter kind whose value lies from DropShadow through
                 // GradientBevel.
                 for (int kind = Filter::DropShadow; kind <= Filter::GradientBevel; ++kind) {
                     Filter f;
                     f.kind = Filter::Kind(kind);
                     f.blurX = f.blurY = 255;
                     f.passes = 31;
                     f.distance = 30000;
                     f.stops = {{0.0, Qt::red}, {1.0, Qt::blue}};
                     f.matrixX = f.matrixY = 15;
                     // The colour matrix takes 20 values. The other kinds get 225, which is 15 x
                     // 15 to match matrixX and matrixY.
                     f.matrix.assign(kind == Filter::ColorMatrix ? 20 : 225, 1.0);
                     all.push_back(f);
                 }
                 PlaceOptions o;
                 o.filters = all;
                 o.blend = BlendMode::Difference;
                 // A scale of 40 makes the 100-unit square very large, so the filters work on a
                 // big area.
                 o.matrix = Matrix{40, 0, 0, 40, -2000, -2000};
                 w.placeObject3(1, rectShape(w, {0, 0, 100, 100}, Qt::red), o);
                 w.showFrame();
                 return w.finish();
             },
             true},
        Case{"ManyFilteredObjects",
             [] {
                 SwfWriter w = movie100();
                 Filter glow;
                 glow.kind = Filter::Glow;
                 glow.blurX = glow.blurY = 40;
                 glow.passes = 3;
                 const int shape = rectShape(w, {0, 0, 100, 100}, Qt::red);
                 for (int i = 0; i < 3000; ++i) {
                     PlaceOptions o;
                     o.filters = {glow, glow};
                     // Cycles through blend modes 2 to 14, so neighbouring objects rarely share a
                     // mode.
                     o.blend = BlendMode(2 + i % 13);
                     w.placeObject3(i + 1, shape, o);
                 }
                 w.showFrame();
                 return w.finish();
             },
             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwfMalformed, EveryPrefixOfAMovieIsSafe)
{
    const QByteArray file = richMovie();
    // A step of 3 can skip the exact full length, which is why the complete file is checked
    // separately below and must still parse.
    for (qsizetype n = 0; n <= file.size(); n += 3)
        exercise(file.left(n));
    // The undamaged movie must be valid; otherwise the prefix loop would prove nothing.
    EXPECT_TRUE(exercise(file)->isValid());
}

// Whatever a few damaged bytes make of the movie, nothing escapes the player
// and it holds no more frames than the file has room for (every frame ends
// with a tag of two bytes at least) nor more live objects than its bound;
// some damage leaves a playable movie, some does not.
TEST(SwfMalformed, RandomByteDamageIsSafe)
{
    const QByteArray file = richMovie();
    // A fixed seed makes each round's damage the same on every run, so a failing round number can
    // be reproduced.
    std::mt19937 rng(12345);
    int playable = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = file;
        int hits = 1 + int(rng() % 8);
        for (int i = 0; i < hits; ++i)
            damaged[qsizetype(rng() % std::uint32_t(damaged.size()))] = char(rng());
        std::shared_ptr<const Movie> m;
        // -1 is outside the expected range, so the EXPECT_GE below also catches an exercise that
        // never wrote the count.
        int live = -1;
        EXPECT_NO_THROW(m = exercise(damaged, &live)) << "round " << round;
        ASSERT_TRUE(m) << "round " << round;
        // Each frame ends with a tag of at least two bytes, so the file size halved bounds the
        // frame count.
        EXPECT_LE(m->frameCount(), damaged.size() / 2) << "round " << round;
        EXPECT_GE(live, 0) << "round " << round;
        EXPECT_LE(live, limits::maxInstances) << "round " << round;
        if (m->isValid())
            ++playable;
    }
    // Both bounds must hold: at least one damaged file still plays, and at least one does not.
    EXPECT_GT(playable, 0);
    EXPECT_LT(playable, 300);
}

TEST(SwfMalformed, FrameCountInHeaderIsOnlyAHint)
{
    QByteArray file = richMovie();
    // The stage rectangle starts at byte 8, after the 8-byte uncompressed header, and its first
    // five bits give the field width. For example, a width of 15 makes 5 + 60 = 65 bits.
    const int rectBits = 5 + 4 * (std::uint8_t(file[8]) >> 3);
    // After the rectangle's bytes come the two-byte frame rate and then the frame count. With 65
    // bits, the index is 8 + 9 + 2 = 19. Only the count's low byte is set, so the count claims at
    // least 255 frames.
    file[8 + (rectBits + 7) / 8 + 2] = char(0xff); // the header's frame count claims 255+ frames
    auto m = Movie::parse(file);
    ASSERT_TRUE(m->isValid());
    // The count comes from the ShowFrame tags actually present, not from the header.
    EXPECT_EQ(m->frameCount(), 2);
}

TEST(SwfMalformed, TruncatedMovieShowsWhatWasParsed)
{
    SwfWriter w = movie100();
    w.place(1, rectShape(w, {0, 0, 50, 50}, Qt::red));
    w.showFrame();
    // The last four bytes are the two-byte ShowFrame and End tags.
    QByteArray full = w.finish();
    // Drop the final ShowFrame and End: the placed rectangle still shows.
    QImage img = render(full.left(full.size() - 4));
    // The point (25, 25) lies inside the 0..50 square placed before the cut.
    EXPECT_TRUE(colorNear(img, 25, 25, Qt::red));
}
