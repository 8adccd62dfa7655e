// Video streams: pictures made here, coded by libavcodec's encoders of the
// same families, put in a movie by the writer and shown by the player.
#include "platform/swf/SwfVideo.h"
#include "SwfTestSupport.h"
#include "SwfVideoEncode.h"

#include <functional>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

constexpr QSize videoSize(64, 48);

// Frame f: four flat quarters whose colours change with f, so a picture
// decoded from the wrong frames shows wrong colours.
QColor quarterColor(int f, int quarter)
{
    static const QColor palette[] = {QColor(220, 40, 40),  QColor(40, 200, 60),  QColor(40, 60, 220),   QColor(230, 210, 50),
                                     QColor(200, 60, 200), QColor(50, 210, 210), QColor(240, 240, 240), QColor(30, 30, 30)};
    return palette[(f * 3 + quarter) % 8];
}

QImage picture(int f)
{
    QImage img(videoSize, QImage::Format_RGB32);
    const int hw = videoSize.width() / 2, hh = videoSize.height() / 2;
    for (int q = 0; q < 4; ++q)
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < hw; ++x)
                img.setPixelColor((q % 2) * hw + x, (q / 2) * hh + y, quarterColor(f, q));
    return img;
}

QByteArray videoMovie(const std::vector<QByteArray>& packets, const VideoMovieOptions& o = {})
{
    return videoStreamMovie(packets, videoSize, o);
}

std::vector<QByteArray> coded(int codec, int frames, int gop, std::vector<bool>* keys = nullptr)
{
    std::vector<QByteArray> out;
    for (const CodedFrame& p : encodeVideo(codec, videoSize, frames, gop, picture)) {
        out.push_back(p.data);
        if (keys)
            keys->push_back(p.key);
    }
    EXPECT_EQ(int(out.size()), frames);
    return out;
}

// The centres of the four quarters of the stage show frame f's colours.
::testing::AssertionResult showsFrame(const QImage& stage, int f, int tolerance)
{
    const int w = stage.width(), h = stage.height();
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * w / 2 + w / 4, y = (q / 2) * h / 2 + h / 4;
        if (auto r = colorNear(stage, x, y, quarterColor(f, q), tolerance); !r)
            return r << " (quarter " << q << " of frame " << f << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsNothing(const QImage& stage)
{
    for (int y = 0; y < stage.height(); y += 4)
        for (int x = 0; x < stage.width(); x += 4)
            if (auto r = colorNear(stage, x, y, Qt::white, 0); !r)
                return r;
    return ::testing::AssertionSuccess();
}

QImage stage(const Player& p, double scale = 1) { return p.renderImage((QSizeF(videoSize) * scale).toSize()); }

const VideoChar& streamOf(const Movie& m)
{
    const Character* c = m.character(1);
    EXPECT_TRUE(c && c->kind == Character::Video);
    return *static_cast<const VideoChar*>(c);
}

struct CodecCase {
    const char* name;
    int codec;
    int tolerance; // the coding moves colours a little (screen video 1 not at all; 2 keeps fewer colours)
    int gop;
};

class VideoCodecs : public ::testing::TestWithParam<CodecCase> {};

} // namespace

TEST_P(VideoCodecs, EachFrameShowsThePictureItWasMadeFrom)
{
    const CodecCase c = GetParam();
    std::vector<bool> keys;
    const std::vector<QByteArray> packets = coded(c.codec, 8, c.gop, &keys);
    ASSERT_EQ(packets.size(), 8u);
    auto movie = Movie::parse(videoMovie(packets, {c.codec}));
    const VideoChar& v = streamOf(*movie);
    EXPECT_EQ(v.width, videoSize.width());
    EXPECT_EQ(v.height, videoSize.height());
    EXPECT_EQ(v.codec, c.codec);
    ASSERT_EQ(v.frames.size(), 8u);
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(v.frames.at(f).key, keys[std::size_t(f)]) << "frame " << f; // as the encoder made them

    Player p(movie);
    for (int f = 0; f < 8; ++f) {
        EXPECT_TRUE(showsFrame(stage(p), f, c.tolerance));
        p.tick();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VideoCodecs,
                         // libavcodec's decoder of screen video 2 takes only the keyframes of its encoder.
                         ::testing::Values(CodecCase{"SorensonH263", VideoChar::H263, 24, 4},
                                           CodecCase{"ScreenVideo", VideoChar::Screen, 0, 4},
                                           CodecCase{"ScreenVideo2", VideoChar::Screen2, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwfVideo, ARatioThatJumpsBackDecodesFromTheKeyframeBeforeIt)
{
    auto movie = Movie::parse(videoMovie(coded(VideoChar::H263, 12, 4)));
    const VideoChar& v = streamOf(*movie);
    VideoDecoder d(v);
    // Keyframes at 0, 4 and 8.
    auto decodes = [&](int ratio) {
        const int before = d.packetsDecoded();
        const QImage img = d.frame(ratio);
        EXPECT_FALSE(img.isNull()) << "ratio " << ratio;
        EXPECT_TRUE(showsFrame(img, ratio % 12, 24)) << "ratio " << ratio;
        return d.packetsDecoded() - before;
    };
    EXPECT_EQ(decodes(0), 1);
    EXPECT_EQ(decodes(1), 1);
    EXPECT_EQ(decodes(1), 0);  // shown again: nothing decoded
    EXPECT_EQ(decodes(3), 2);  // forward: on from the last
    EXPECT_EQ(decodes(10), 3); // past a keyframe: from it (8, 9, 10)
    EXPECT_EQ(decodes(6), 3);  // back: from keyframe 4
    EXPECT_EQ(decodes(2), 3);  // back before it: from the start
    EXPECT_EQ(decodes(13), 2); // the ratio wraps at the stream's frame count: 13 is 1, back from 2
}

TEST(SwfVideo, ThePlayerShowsTheRightFrameAfterAJumpBack)
{
    Player p(Movie::parse(videoMovie(coded(VideoChar::H263, 12, 4))));
    for (int f = 0; f < 11; ++f)
        p.tick();
    ASSERT_EQ(p.currentFrame(), 11);
    EXPECT_TRUE(showsFrame(stage(p), 11, 24));
    for (int f : {6, 5, 9, 1}) {
        p.gotoFrame(f);
        EXPECT_TRUE(showsFrame(stage(p), f, 24));
    }
}

TEST(SwfVideo, ARatioWithoutAFrameShowsTheFrameBeforeIt)
{
    std::vector<QByteArray> packets = coded(VideoChar::Screen, 3, 1);
    SwfWriter w(QSizeF(videoSize), 10, 8);
    w.setBackground(Qt::white);
    const int id = w.defineVideoStream(10, videoSize, VideoChar::Screen);
    w.videoFrame(id, 0, packets[0]);
    w.videoFrame(id, 5, packets[2]);
    PlaceOptions o;
    o.ratio = 3;
    w.place(1, id, o);
    w.showFrame();
    o.ratio = 7;
    w.modify(1, o);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    EXPECT_TRUE(showsFrame(stage(p), 0, 2));
    p.tick();
    EXPECT_TRUE(showsFrame(stage(p), 2, 2));
}

TEST(SwfVideo, ThePictureFillsTheStreamsRectangleSmoothedOnlyWhenAsked)
{
    // Scaled up eight times: without smoothing every pixel keeps a colour of
    // the picture; with it, the edges between the quarters are blended.
    auto blended = [](bool smoothing) {
        VideoMovieOptions o{VideoChar::Screen, smoothing, 8};
        Player p(Movie::parse(videoMovie(coded(VideoChar::Screen, 1, 1), o)));
        const QImage img = stage(p, 8);
        EXPECT_TRUE(showsFrame(img, 0, 2));
        int mixed = 0;
        const int y = img.height() / 4;
        for (int x = 0; x < img.width(); ++x)
            if (!colorNear(img, x, y, quarterColor(0, 0), 2) && !colorNear(img, x, y, quarterColor(0, 1), 2))
                ++mixed;
        return mixed;
    };
    EXPECT_EQ(blended(false), 0);
    EXPECT_GT(blended(true), 0);
}

namespace {

struct DamageCase {
    const char* name;
    std::function<void(std::vector<QByteArray>&)> damage;
    std::vector<int> blank; // frames that show nothing
    int repeats = -1;       // a frame that shows the one before it
};

class DamagedVideo : public ::testing::TestWithParam<DamageCase> {};

QByteArray h263Header(int sizeCode, int width, int height)
{
    BitWriter b;
    b.ub(1, 17);
    b.ub(0, 5);
    b.ub(0, 8);
    b.ub(std::uint32_t(sizeCode), 3);
    if (sizeCode == 1) {
        b.ub(std::uint32_t(width), 16);
        b.ub(std::uint32_t(height), 16);
    }
    b.ub(0, 2); // an I picture
    b.ub(0, 1);
    b.ub(5, 5);
    b.u32(0x12345678);
    return b.data();
}

} // namespace

// H.263, keyframes at 0 and 3: a damaged frame shows nothing, and so do the
// frames coded against it, until the next keyframe shows its picture again.
TEST_P(DamagedVideo, ABadFrameDrawsNothingAndTheNextKeyframeRecovers)
{
    const DamageCase c = GetParam();
    std::vector<QByteArray> packets = coded(VideoChar::H263, 6, 3);
    c.damage(packets);
    Player p(Movie::parse(videoMovie(packets)));
    for (int f = 0; f < 6; ++f) {
        const QImage img = stage(p);
        if (std::find(c.blank.begin(), c.blank.end(), f) != c.blank.end())
            EXPECT_TRUE(showsNothing(img)) << "frame " << f;
        else if (f == c.repeats)
            EXPECT_TRUE(showsFrame(img, f - 1, 24)) << "frame " << f;
        else
            EXPECT_TRUE(showsFrame(img, f, 24)) << "frame " << f;
        p.tick();
    }
    // Back to a damaged keyframe's stretch and forward again stays safe.
    p.gotoFrame(2);
    p.gotoFrame(0);
    const QImage again = stage(p);
    if (std::find(c.blank.begin(), c.blank.end(), 0) == c.blank.end()) {
        EXPECT_TRUE(showsFrame(again, 0, 24));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedVideo,
    ::testing::Values(DamageCase{"GarbageInsteadOfAFrame", [](auto& p) { p[1] = QByteArray(300, '\xA5'); }, {1, 2}},
                      DamageCase{"NoPictureStartCode", [](auto& p) { p[4][0] = 0x7f; }, {4, 5}},
                      DamageCase{"KeyframeWithAHugeSize", [](auto& p) { p[0] = h263Header(1, 65535, 65535); }, {0, 1, 2}},
                      DamageCase{"KeyframeOfZeroSize", [](auto& p) { p[3] = h263Header(1, 0, 0); }, {3, 4, 5}},
                      DamageCase{"EmptyFrameRepeatsThePictureBefore", [](auto& p) { p[2].clear(); }, {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwfVideo, StreamsTheDecoderCannotShowDrawNothing)
{
    struct Case {
        const char* name;
        int codec;
        QSize size;
        QByteArray data;
    };
    BitWriter screen; // a 4095 x 4095 screen picture whose blocks are missing
    screen.u8(0x13);
    screen.ub(15, 4);
    screen.ub(4095, 12);
    screen.ub(15, 4);
    screen.ub(4095, 12);
    screen.u16(0xffff);
    const std::vector<Case> cases = {
        {"UnknownCodec", 9, videoSize, QByteArray(40, '\x01')},
        {"ScreenVideoWithoutBlocks", VideoChar::Screen, videoSize, screen.data()},
        {"Vp6Garbage", VideoChar::Vp6, videoSize, QByteArray("\x00\x11\x22\x33\x44\x55\x66", 7)},
        {"Vp6AlphaWithAnAlphaOffsetPastTheEnd", VideoChar::Vp6Alpha, videoSize, QByteArray("\xff\xff\xff\x00\x11\x22", 6)},
        {"Screen2Garbage", VideoChar::Screen2, videoSize, QByteArray(30, '\x7f')},
        {"NoSize", VideoChar::H263, QSize(0, 0), h263Header(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwfWriter w(QSizeF(videoSize), 10, 8);
        w.setBackground(Qt::white);
        const int id = w.defineVideoStream(2, c.size, c.codec);
        w.videoFrame(id, 0, c.data);
        w.videoFrame(id, 1, c.data.left(c.data.size() / 2));
        w.place(1, id);
        w.showFrame();
        w.modify(1, [] {
            PlaceOptions o;
            o.ratio = 1;
            return o;
        }());
        w.showFrame();
        Player p(Movie::parse(w.finish()));
        EXPECT_TRUE(showsNothing(stage(p)));
        p.tick();
        EXPECT_TRUE(showsNothing(stage(p)));
    }
}

TEST(SwfVideo, FramesOfAStreamNotDefinedAreIgnored)
{
    const std::vector<QByteArray> packets = coded(VideoChar::Screen, 1, 1);
    SwfWriter w(QSizeF(videoSize), 10, 8);
    w.setBackground(Qt::white);
    w.videoFrame(7, 0, packets[0]);
    const int shape = rectShape(w, QRectF(0, 0, 10, 10), Qt::black);
    w.videoFrame(shape, 0, packets[0]);
    w.place(1, shape);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    EXPECT_TRUE(colorNear(stage(p), 5, 5, Qt::black, 0));
    EXPECT_TRUE(colorNear(stage(p), 30, 30, Qt::white, 0));
}

TEST(SwfVideo, APlayerKeepsABoundedNumberOfDecoders)
{
    // Many placements of one stream: the first ones are shown, the rest
    // take no decoder and draw nothing.
    const std::vector<QByteArray> packets = coded(VideoChar::Screen, 1, 1);
    const int count = limits::maxVideoDecoders + 4;
    SwfWriter w(QSizeF(count * 4, 4), 10, 8);
    w.setBackground(Qt::white);
    const int id = w.defineVideoStream(1, videoSize, VideoChar::Screen);
    w.videoFrame(id, 0, packets[0]);
    for (int i = 0; i < count; ++i) {
        PlaceOptions o;
        Matrix m;
        m.a = m.d = 4.0f / float(videoSize.width());
        m.tx = float(i * 4 * T);
        o.matrix = m;
        w.place(i + 1, id, o);
    }
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    const QImage img = p.renderImage(QSize(count * 4, 4));
    for (int i = 0; i < count; ++i) {
        const bool shown = !colorNear(img, i * 4 + 1, 1, Qt::white, 0);
        EXPECT_EQ(shown, i < limits::maxVideoDecoders) << "placement " << i;
    }
}

TEST(SwfVideo, PicturesOfAnySizeAreConvertedWithinTheirOwnPixels)
{
    // Sizes that are no multiple of a block or a vector: the conversion to
    // the screen's pixels writes whole vectors, which must stay in bounds.
    for (QSize size : {QSize(37, 21), QSize(17, 3), QSize(2, 2)}) {
        SCOPED_TRACE(size.width());
        const QColor c(90, 160, 30);
        const auto frames = encodeVideo(VideoChar::Screen, size, 1, 1, [&](int) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(c);
            return img;
        });
        ASSERT_EQ(frames.size(), 1u);
        SwfWriter w(QSizeF(size), 10, 8);
        const int id = w.defineVideoStream(1, size, VideoChar::Screen);
        w.videoFrame(id, 0, frames[0].data);
        w.place(1, id);
        w.showFrame();
        auto movie = Movie::parse(w.finish());
        VideoDecoder d(streamOf(*movie));
        const QImage img = d.frame(0);
        ASSERT_EQ(img.size(), size);
        for (QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)})
            EXPECT_TRUE(colorNear(img, p.x(), p.y(), c, 0));
    }
}
