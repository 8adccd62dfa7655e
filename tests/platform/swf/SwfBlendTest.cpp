// Blend modes: each mode combines two known colours as its formula says, the
// children of a blended clip form one group first, and alpha and erase act
// on the layer they stand in.
#include "SwfTestSupport.h"

#include <QPixmap>

#include <cmath>
#include <functional>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

const QColor backdrop(200, 100, 50);

// The colour an opaque backdrop `d` takes under a source of straight colour
// `s` with alpha `a`: d·(1 − a) + a·f(s, d), per channel in 0..1.
QColor expected(const QColor& s, double a, const QColor& d, const std::function<double(double, double)>& f)
{
    auto ch = [&](int sv, int dv) {
        const double x = sv / 255.0, y = dv / 255.0;
        return int(std::lround(std::clamp(y * (1 - a) + a * f(x, y), 0.0, 1.0) * 255));
    };
    return QColor(ch(s.red(), d.red()), ch(s.green(), d.green()), ch(s.blue(), d.blue()));
}

// A sprite of two overlapping squares of `colour`, placed with `mode` over a
// backdrop filling the stage.
QImage blendedPair(BlendMode mode, const QColor& colour)
{
    SwfWriter w = movie100();
    w.place(1, rectShape(w, {0, 0, 100, 100}, backdrop));
    TimelineWriter sprite;
    const int square = rectShape(w, {0, 0, 50, 50}, colour);
    sprite.place(1, square, at(10, 10));
    sprite.place(2, square, at(40, 40));
    sprite.showFrame();
    PlaceOptions o;
    o.blend = mode;
    w.placeObject3(2, w.defineSprite(sprite), o);
    w.showFrame();
    return render(w.finish());
}

struct ModeCase {
    BlendMode mode;
    const char* name;
    std::function<double(double, double)> f; // straight source, straight backdrop
};

const std::vector<ModeCase>& modes()
{
    static const std::vector<ModeCase> all = {
        {BlendMode::Normal, "normal", [](double s, double) { return s; }},
        {BlendMode::Layer, "layer", [](double s, double) { return s; }},
        {BlendMode::Multiply, "multiply", [](double s, double d) { return s * d; }},
        {BlendMode::Screen, "screen", [](double s, double d) { return s + d - s * d; }},
        {BlendMode::Lighten, "lighten", [](double s, double d) { return std::max(s, d); }},
        {BlendMode::Darken, "darken", [](double s, double d) { return std::min(s, d); }},
        {BlendMode::Difference, "difference", [](double s, double d) { return std::abs(d - s); }},
        {BlendMode::Add, "add", [](double s, double d) { return std::min(1.0, s + d); }},
        {BlendMode::Subtract, "subtract", [](double s, double d) { return std::max(0.0, d - s); }},
        {BlendMode::Invert, "invert", [](double, double d) { return 1 - d; }},
        {BlendMode::Overlay, "overlay", [](double s, double d) { return d <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d); }},
        {BlendMode::HardLight, "hardlight", [](double s, double d) { return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d); }},
    };
    return all;
}

} // namespace

TEST(SwfBlend, EachModeCombinesTheObjectWithWhatIsBelowAsOneGroup)
{
    const QColor source(100, 150, 250);
    for (const ModeCase& m : modes()) {
        const QImage img = blendedPair(m.mode, source);
        const QColor want = expected(source, 1, backdrop, m.f);
        EXPECT_TRUE(colorNear(img, 25, 25, want, 3)) << m.name;
        EXPECT_TRUE(colorNear(img, 75, 75, want, 3)) << m.name;
        // Where the two squares overlap they were one group before blending:
        // the same colour, not the mode applied twice.
        EXPECT_TRUE(colorNear(img, 50, 50, want, 3)) << m.name;
        EXPECT_TRUE(colorNear(img, 5, 5, backdrop, 2)) << m.name;
    }
}

TEST(SwfBlend, ATranslucentObjectBlendsInProportionToItsAlpha)
{
    // Straight (60, 220, 180) at alpha 0.4: the backdrop keeps 60 % of itself.
    const QColor source(60, 220, 180, 102);
    for (const ModeCase& m : modes()) {
        if (m.mode == BlendMode::Add || m.mode == BlendMode::Subtract)
            continue; // these two act on premultiplied colour, below
        const QImage img = blendedPair(m.mode, source);
        EXPECT_TRUE(colorNear(img, 25, 25, expected(source, 0.4, backdrop, m.f), 3)) << m.name;
    }
    // Add and subtract add and take away the premultiplied colour.
    auto premultipliedCase = [&](BlendMode mode, int sign) {
        const QImage img = blendedPair(mode, source);
        auto ch = [&](int s, int d) { return std::clamp(int(std::lround(d + sign * s * 0.4)), 0, 255); };
        return colorNear(img, 25, 25, QColor(ch(60, 200), ch(220, 100), ch(180, 50)), 3);
    };
    EXPECT_TRUE(premultipliedCase(BlendMode::Add, 1));
    EXPECT_TRUE(premultipliedCase(BlendMode::Subtract, -1));
}

TEST(SwfBlend, AlphaAndEraseCutTheLayerTheyStandIn)
{
    // A layer clip holding a backdrop-coloured square (0..100) and, above it,
    // a half-transparent square (30..70) drawn with alpha or erase. Without a
    // layer around them, alpha and erase objects are not drawn at all.
    struct Case {
        BlendMode mode;
        bool layer;
        QColor inside, outside; // at (50, 50) and (10, 10) over the white stage
    };
    auto over = [](const QColor& c, double a) {
        auto ch = [a](int v) { return int(std::lround(v * a + 255 * (1 - a))); };
        return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
    };
    const double a = 128 / 255.0;
    const std::vector<Case> cases = {
        {BlendMode::Alpha, true, over(backdrop, a), Qt::white},
        {BlendMode::Erase, true, over(backdrop, 1 - a), backdrop},
        {BlendMode::Alpha, false, backdrop, backdrop},
        {BlendMode::Erase, false, backdrop, backdrop},
    };
    for (const Case& c : cases) {
        SwfWriter w = movie100();
        TimelineWriter clip;
        clip.place(1, rectShape(w, {0, 0, 100, 100}, backdrop));
        PlaceOptions cut = at(30, 30);
        cut.blend = c.mode;
        clip.placeObject3(2, rectShape(w, {0, 0, 40, 40}, QColor(0, 0, 255, 128)), cut);
        clip.showFrame();
        PlaceOptions o;
        if (c.layer)
            o.blend = BlendMode::Layer;
        w.placeObject3(1, w.defineSprite(clip), o);
        w.showFrame();
        const QImage img = render(w.finish());
        EXPECT_TRUE(colorNear(img, 50, 50, c.inside, 3)) << int(c.mode) << " layer " << c.layer;
        EXPECT_TRUE(colorNear(img, 10, 10, c.outside, 3)) << int(c.mode) << " layer " << c.layer;
    }
}

TEST(SwfBlend, ButtonRecordsAndModifiedPlacementsCarryTheirMode)
{
    const QColor source(100, 150, 250);
    const QColor multiplied = expected(source, 1, backdrop, [](double s, double d) { return s * d; });
    {
        SwfWriter w = movie100();
        w.place(1, rectShape(w, {0, 0, 100, 100}, backdrop));
        ButtonRecordSpec up{1, rectShape(w, {0, 0, 50, 50}, source), 1, translate(20, 20), {}, BlendMode::Multiply, {}};
        w.place(2, w.defineButton2({up}));
        w.showFrame();
        const QImage img = render(w.finish());
        EXPECT_TRUE(colorNear(img, 40, 40, multiplied, 3));
        EXPECT_TRUE(colorNear(img, 10, 10, backdrop, 2));
    }
    {
        // A later frame changes only the mode; the next keeps it.
        SwfWriter w = movie100();
        w.place(1, rectShape(w, {0, 0, 100, 100}, backdrop));
        w.placeObject3(2, rectShape(w, {20, 20, 50, 50}, source));
        w.showFrame();
        PlaceOptions m;
        m.blend = BlendMode::Multiply;
        w.modifyObject3(2, m);
        w.showFrame();
        w.modify(2, at(10, 0));
        w.showFrame();
        Player p(Movie::parse(w.finish()));
        EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 40, 40, source, 2));
        p.tick();
        EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 40, 40, multiplied, 3));
        p.tick();
        EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 75, 40, multiplied, 3));
    }
}

TEST(SwfBlend, UnknownModesDrawNormally)
{
    for (int value : {0, 1, 15, 200})
        EXPECT_EQ(blendModeOf(value), BlendMode::Normal) << value;
    EXPECT_EQ(blendModeOf(3), BlendMode::Multiply);
    EXPECT_EQ(blendModeOf(14), BlendMode::HardLight);
}

TEST(SwfBlend, APainterOnAnotherDeviceShowsTheSamePicture)
{
    // A window paints on its own device, not on an image: the blended
    // picture is worked out on an image and shown there, pixel for pixel.
    const QColor source(100, 150, 250);
    SwfWriter w = movie100();
    w.place(1, rectShape(w, {0, 0, 100, 100}, backdrop));
    PlaceOptions o = at(20, 20);
    o.blend = BlendMode::Difference;
    w.placeObject3(2, rectShape(w, {0, 0, 50, 50}, source), o);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        p.render(painter, QRectF(0, 0, 100, 100), ScaleMode::ShowAll);
    }
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QColor want = expected(source, 1, backdrop, [](double s, double d) { return std::abs(d - s); });
    EXPECT_TRUE(colorNear(shown, 40, 40, want, 3));
    EXPECT_TRUE(colorNear(shown, 10, 10, backdrop, 2));
}

namespace {

// A sprite holding a line of text (blocks of an embedded font, the first
// at x 4 px) and a square, placed at (6, 30) with `mode`.
QByteArray textInGroup(BlendMode mode, int kind)
{
    const bool editText = kind > 0;
    SwfWriter w = movie100();
    GlyphSpec a{u'A', {}, 800};
    a.shape.rect({0, -800, 640, 800}, 1);
    const int font = w.defineFont("Blocks", {a}, 2, false, false, FontLayout{800, 240});
    int text = 0;
    if (editText) {
        EditTextSpec e;
        e.bounds = QRectF(2 * T, 0, 60 * T, 20 * T);
        e.text = "AAAA";
        e.height = 256;
        if (kind == 1) {
            e.font = font;
            e.useOutlines = true;
        } else {
            e.fontClass = "_sans";
            e.text = "Hello";
        }
        text = w.defineEditText(e);
    } else {
        TextRun run;
        run.font = font;
        run.height = 256;
        run.color = Qt::black;
        run.x = 4 * T;
        run.y = 12 * T;
        for (int i = 0; i < 4; ++i)
            run.glyphs.push_back({0, int(10 * T)});
        text = w.defineText(QRect(4 * T, 2 * T, 40 * T, 10 * T), Matrix(), {run});
    }
    TimelineWriter sprite;
    sprite.place(1, text);
    sprite.place(2, rectShape(w, {50, 2, 10, 10}, QColor(30, 60, 200)));
    sprite.showFrame();
    PlaceOptions o = at(6, 30);
    o.blend = mode;
    w.placeObject3(1, w.defineSprite(sprite), o);
    w.showFrame();
    return w.finish();
}

} // namespace

TEST(SwfBlend, AGroupIsShownWhereItsObjectsStand)
{
    // A layer holds its objects where they would stand without it, at any
    // stage scale and wherever the stage lies in the viewport.
    struct Case {
        QSize size;
        QRectF viewport;
        QTransform painter;
    };
    const Case cases[] = {
        {{100, 100}, {0, 0, 100, 100}, {}},
        {{150, 150}, {0, 0, 150, 150}, {}},
        {{230, 130}, {0, 0, 230, 130}, {}},
        {{130, 230}, {0, 0, 130, 230}, {}},
        {{160, 120}, {7.5, 3.25, 140, 110}, {}},
        {{160, 120}, {0, 0, 140, 110}, QTransform::fromTranslate(13, 5)},
        {{173, 173}, {0, 0, 87, 87}, QTransform::fromScale(2, 2)},
        {{100, 100}, {-17, -4, 140, 110}, {}}, // the stage's left part beyond the picture
    };
    for (int kind : {0, 1, 2})
        for (BlendMode mode : {BlendMode::Layer, BlendMode::Multiply}) {
            Player plain(Movie::parse(textInGroup(BlendMode::Normal, kind)));
            Player grouped(Movie::parse(textInGroup(mode, kind)));
            for (const Case& c : cases) {
                auto draw = [&](const Player& p) {
                    QImage img(c.size, QImage::Format_ARGB32_Premultiplied);
                    img.fill(Qt::white);
                    QPainter painter(&img);
                    painter.setTransform(c.painter);
                    p.render(painter, c.viewport, ScaleMode::ShowAll);
                    return img;
                };
                const QImage want = draw(plain), got = draw(grouped);
                int worst = 0, wx = -1, wy = -1;
                for (int y = 0; y < want.height(); ++y)
                    for (int x = 0; x < want.width(); ++x) {
                        const QRgb a = want.pixel(x, y), b = got.pixel(x, y);
                        const int d = std::max(
                            {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                        if (d > worst) {
                            worst = d;
                            wx = x;
                            wy = y;
                        }
                    }
                EXPECT_LE(worst, 3) << kind << " " << int(mode) << " " << c.size.width() << "x" << c.size.height() << " at "
                                    << c.viewport.x() << ": pixel (" << wx << "," << wy << ")";
            }
        }
}
