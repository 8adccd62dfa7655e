// Gradient colours: stops in file order with equal and falling ratios, the
// colour transform applied to the stops, and focal radial gradients, checked
// against colours computed here from the gradient's geometry.
#include "SwfTestSupport.h"

#include <cmath>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

QColor mix(QColor a, QColor b, double w)
{
    auto m = [w](int x, int y) { return int(std::lround(x + (y - x) * w)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QGradientStops at(std::initializer_list<std::pair<int, QColor>> ratios)
{
    QGradientStops s;
    for (const auto& [r, c] : ratios)
        s.append({r / 255.0, c});
    return s;
}

::testing::AssertionResult same(const QColor& got, const QColor& want, int tolerance = 1)
{
    int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()), std::abs(got.blue() - want.blue()),
                      std::abs(got.alpha() - want.alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.name(QColor::HexArgb).toStdString() << " instead of "
                                         << want.name(QColor::HexArgb).toStdString();
}

// A 256 x 20 px movie filled by a linear gradient across its width: column x
// shows ratio entry round((x + 0.5) / 256 * 255).
QImage linearStrip(const QGradientStops& stops, int spread = 0, std::optional<ColorTransform> cx = {})
{
    SwfWriter w(QSizeF(256, 20), 10);
    w.setBackground(Qt::white);
    ShapeBuilder s;
    QRectF box(0, 0, 256 * T, 20 * T);
    s.rect(box, s.addFill(linearFill(stops, gradientBox(box), spread)));
    PlaceOptions o;
    o.cxform = cx;
    w.place(1, w.defineShape(s), o);
    w.showFrame();
    return render(w.finish(), {256, 20});
}

// The column whose centre lies on ratio entry i.
int columnOf(int i) { return int(std::floor(i / 255.0 * 256)); }

} // namespace

TEST(SwfGradient, EqualRatiosMakeAHardEdge)
{
    const QGradientStops stops = at({{0, Qt::red}, {128, Qt::green}, {128, Qt::blue}, {255, Qt::white}});
    const std::vector<QColor> ramp = gradientRamp(stops);
    ASSERT_EQ(ramp.size(), 256u);
    EXPECT_TRUE(same(ramp[64], mix(Qt::red, Qt::green, 64 / 128.0)));
    EXPECT_TRUE(same(ramp[128], Qt::green));
    EXPECT_TRUE(same(ramp[129], Qt::green));                           // each stop of the run gets one entry
    EXPECT_TRUE(same(ramp[130], mix(Qt::blue, Qt::white, 2 / 127.0))); // already on the way to the next stop
    EXPECT_TRUE(same(ramp[200], mix(Qt::blue, Qt::white, 72 / 127.0)));

    const QImage img = linearStrip(stops);
    EXPECT_TRUE(colorNear(img, columnOf(100), 10, mix(Qt::red, Qt::green, 100 / 128.0), 4));
    EXPECT_TRUE(colorNear(img, columnOf(126), 10, mix(Qt::red, Qt::green, 126 / 128.0), 4));
    EXPECT_TRUE(colorNear(img, columnOf(133), 10, mix(Qt::blue, Qt::white, 5 / 127.0), 4));
    EXPECT_TRUE(colorNear(img, columnOf(220), 10, mix(Qt::blue, Qt::white, 92 / 127.0), 4));
    // The edge lies within two columns: no band of green fading into blue
    // (on the blue-to-white side green never exceeds red).
    int mixed = 0;
    for (int x = 0; x < 256; ++x) {
        QColor c = img.pixelColor(x, 10);
        mixed += c.green() > c.red() + 40 && c.blue() > 40;
    }
    EXPECT_LE(mixed, 2);
}

TEST(SwfGradient, ALowerRatioIsReachedOneEntryAfterThePreviousStop)
{
    const QGradientStops stops = at({{0, Qt::red}, {128, Qt::green}, {50, Qt::cyan}, {255, Qt::blue}});
    const std::vector<QColor> ramp = gradientRamp(stops);
    EXPECT_TRUE(same(ramp[0], Qt::red));
    EXPECT_TRUE(same(ramp[100], mix(Qt::red, Qt::green, 100 / 128.0)));
    EXPECT_TRUE(same(ramp[128], Qt::green));
    EXPECT_TRUE(same(ramp[129], Qt::cyan));
    // Cyan to blue runs on as if it had started at ratio 50.
    EXPECT_TRUE(same(ramp[130], mix(Qt::cyan, Qt::blue, 80 / 205.0)));
    EXPECT_TRUE(same(ramp[255], Qt::blue));

    const QImage img = linearStrip(stops);
    EXPECT_TRUE(colorNear(img, columnOf(64), 10, mix(Qt::red, Qt::green, 64 / 128.0), 4));
    EXPECT_TRUE(colorNear(img, columnOf(180), 10, mix(Qt::cyan, Qt::blue, 130 / 205.0), 4));
    EXPECT_TRUE(colorNear(img, 255, 10, mix(Qt::cyan, Qt::blue, 205 / 205.0), 4));
}

TEST(SwfGradient, StopsOutsideTheRatioRangePadAndAStopAfterTheLastIsNeverReached)
{
    struct Case {
        const char* name;
        QGradientStops stops;
        std::vector<std::pair<int, QColor>> expected; // entry, colour
    };
    const std::vector<Case> cases = {
        {"first above 0, last below 255",
         at({{60, Qt::red}, {180, Qt::blue}}),
         {{0, Qt::red}, {60, Qt::red}, {120, mix(Qt::red, Qt::blue, 0.5)}, {180, Qt::blue}, {255, Qt::blue}}},
        {"after a stop at 255",
         at({{0, Qt::red}, {255, Qt::green}, {10, Qt::blue}}),
         {{0, Qt::red}, {51, mix(Qt::red, Qt::green, 0.2)}, {255, Qt::green}}},
        {"one stop", at({{90, Qt::magenta}}), {{0, Qt::magenta}, {255, Qt::magenta}}},
        {"no stops", {}, {{0, Qt::black}, {200, Qt::black}}},
        {"all equal",
         at({{100, Qt::red}, {100, Qt::green}, {100, Qt::blue}}),
         {{99, Qt::red}, {100, Qt::red}, {101, Qt::green}, {102, Qt::blue}, {255, Qt::blue}}},
    };
    for (const Case& c : cases) {
        const std::vector<QColor> ramp = gradientRamp(c.stops);
        for (const auto& [entry, colour] : c.expected)
            EXPECT_TRUE(same(ramp[std::size_t(entry)], colour)) << c.name << ", entry " << entry;
    }
}

TEST(SwfGradient, ColourTransformActsOnTheStopsBeforeTheRamp)
{
    // Adding 200 to red clamps each stop before mixing: black+200 = (200,0,0),
    // white stays white, so the middle is the mix of those two.
    ColorTransform cx;
    cx.ra = 200;
    const QGradientStops stops = at({{0, Qt::black}, {255, Qt::white}});
    const std::vector<QColor> ramp = gradientRamp(stops, cx);
    EXPECT_TRUE(same(ramp[0], QColor(200, 0, 0)));
    EXPECT_TRUE(same(ramp[255], Qt::white));
    EXPECT_TRUE(same(ramp[102], mix(QColor(200, 0, 0), Qt::white, 0.4)));
    const QImage img = linearStrip(stops, 0, cx);
    EXPECT_TRUE(colorNear(img, columnOf(102), 10, mix(QColor(200, 0, 0), Qt::white, 0.4), 4));
}

TEST(SwfGradient, SpreadModesRepeatAndReflectBeyondTheSquare)
{
    // The gradient square covers the left half of a 200 px strip.
    for (int spread : {0, 1, 2}) {
        SwfWriter w(QSizeF(200, 10), 10);
        ShapeBuilder s;
        QRectF half(0, 0, 100 * T, 10 * T);
        s.rect({0, 0, 200 * T, 10 * T}, s.addFill(linearFill(at({{0, Qt::black}, {255, Qt::white}}), gradientBox(half), spread)));
        w.place(1, w.defineShape(s));
        w.showFrame();
        const QImage img = render(w.finish(), {200, 10});
        const QColor quarter = mix(Qt::black, Qt::white, 0.25);
        const QColor want = spread == 0 ? QColor(Qt::white) : spread == 1 ? mix(Qt::black, Qt::white, 0.75) : quarter;
        EXPECT_TRUE(colorNear(img, 25, 5, quarter, 6)) << spread;
        EXPECT_TRUE(colorNear(img, 125, 5, want, 6)) << spread;
    }
}

TEST(SwfGradient, FocalGradientStartsAtTheFocalPointAndEndsOnTheCircle)
{
    // Yellow at the focal point to black on the circle of the gradient
    // square; each pixel is compared with t computed from the geometry.
    for (double focal : {0.0, 0.5, -0.75, 0.9}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::white);
        ShapeBuilder s;
        QRectF box(10 * T, 10 * T, 80 * T, 80 * T);
        s.rect({0, 0, 100 * T, 100 * T}, s.addFill(focalFill(at({{0, Qt::yellow}, {255, Qt::black}}), gradientBox(box), focal)));
        w.place(1, w.defineShape(s));
        w.showFrame();
        const QImage img = render(w.finish());
        const double f = std::round(focal * 256) / 256;
        int good = 0, total = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // Pixel centre -> gradient square (-1..1): the box is 80 px wide around (50, 50).
                const double ux = (x + 0.5 - 50) / 40, uy = (y + 0.5 - 50) / 40;
                const double dx = ux - f, dy = uy;
                double t = (f * dx + std::sqrt(f * f * dx * dx + (1 - f * f) * (dx * dx + dy * dy))) / (1 - f * f);
                t = std::clamp(t, 0.0, 1.0);
                const QColor want = mix(Qt::yellow, Qt::black, std::round(t * 255) / 255);
                ++total;
                good += bool(colorNear(img, x, y, want, 6));
            }
        EXPECT_GE(good, total * 99 / 100) << "focal " << focal;
        // The brightest spot is at the focal point, not at the centre.
        const int fx = int(50 + f * 40);
        EXPECT_TRUE(colorNear(img, fx, 50, Qt::yellow, 16)) << "focal " << focal;
    }
}

namespace {

// sRGB code -> linear light and back, the standard curve.
double linearOf(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int srgbOf(double l)
{
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return int(std::lround(c * 255));
}

QColor linearMix(QColor a, QColor b, double w)
{
    auto m = [w](int x, int y) { return srgbOf(linearOf(x) + (linearOf(y) - linearOf(x)) * w); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  int(std::lround(a.alpha() + (b.alpha() - a.alpha()) * w)));
}

} // namespace

TEST(SwfGradient, LinearRgbRampsMixInLinearLightBesidePlainOnes)
{
    // Two strips of one movie: the top one blends as stored, the bottom one in
    // linear light, as a movie placing both kinds side by side does.
    struct Case {
        QColor from, to;
    };
    const std::vector<Case> cases = {
        {Qt::red, Qt::blue}, {Qt::red, Qt::black}, {QColor(255, 255, 0, 255), QColor(0, 0, 255, 51)}};
    for (const Case& c : cases) {
        SwfWriter w(QSizeF(256, 40), 10);
        w.setBackground(Qt::white);
        ShapeBuilder s;
        const QRectF top(0, 0, 256 * T, 20 * T), bottom(0, 20 * T, 256 * T, 20 * T);
        const QGradientStops stops = at({{0, c.from}, {255, c.to}});
        s.rect(top, s.addFill(linearFill(stops, gradientBox(top))));
        FillStyle lin = linearFill(stops, gradientBox(bottom));
        lin.linearRgb = true;
        s.rect(bottom, s.addFill(lin));
        w.place(1, w.defineShape(s));
        w.showFrame();
        const QImage img = render(w.finish(), {256, 40});
        auto over = [](QColor c) { // a translucent colour over the white stage
            const double a = c.alphaF();
            return QColor(int(std::lround(c.red() * a + 255 * (1 - a))), int(std::lround(c.green() * a + 255 * (1 - a))),
                          int(std::lround(c.blue() * a + 255 * (1 - a))));
        };
        for (int entry : {64, 128, 191}) {
            const double wgt = entry / 255.0;
            EXPECT_TRUE(colorNear(img, columnOf(entry), 10, over(mix(c.from, c.to, wgt)), 4))
                << c.from.name().toStdString() << " plain " << entry;
            EXPECT_TRUE(colorNear(img, columnOf(entry), 30, over(linearMix(c.from, c.to, wgt)), 4))
                << c.from.name().toStdString() << " linear " << entry;
        }
        // The end columns' centres lie right on the step between the first
        // two entries (and the last two), where linear light climbs steeply:
        // either entry may show.
        const std::vector<QColor> ramp = gradientRamp(stops, {}, true);
        EXPECT_TRUE(colorNear(img, 0, 30, over(c.from), 10) || colorNear(img, 0, 30, over(ramp[1]), 10));
        EXPECT_TRUE(colorNear(img, 255, 30, over(c.to), 10) || colorNear(img, 255, 30, over(ramp[254]), 10));
    }
    // Red to blue through bright magenta, not dark purple.
    const std::vector<QColor> ramp = gradientRamp(at({{0, Qt::red}, {255, Qt::blue}}), {}, true);
    EXPECT_GE(ramp[128].red(), 185);
    EXPECT_GE(ramp[128].blue(), 185);
}

TEST(SwfGradient, ReservedInterpolationBlendsAsStored)
{
    // Interpolation 2 and 3 are reserved: the file's head byte carries them,
    // so the movie is patched after writing.
    SwfWriter w(QSizeF(256, 20), 10);
    ShapeBuilder s;
    const QRectF box(0, 0, 256 * T, 20 * T);
    FillStyle f = linearFill(at({{0, Qt::red}, {255, Qt::blue}}), gradientBox(box));
    f.linearRgb = true;
    s.rect(box, s.addFill(f));
    w.place(1, w.defineShape(s));
    w.showFrame();
    const QByteArray linear = w.finish();
    // The gradient head: spread 0, interpolation 1, two stops, just before the first stop (ratio 0, then red).
    const qsizetype head = linear.indexOf(QByteArray("\x12\x00\xff\x00\x00\xff", 6));
    ASSERT_GT(head, 0);
    for (char mode : {'\x22', '\x32'}) {
        QByteArray reserved = linear;
        reserved[head] = mode;
        const QImage img = render(reserved, {256, 20});
        EXPECT_TRUE(colorNear(img, columnOf(128), 10, mix(Qt::red, Qt::blue, 128 / 255.0), 4)) << int(mode);
    }
    EXPECT_TRUE(colorNear(render(linear, {256, 20}), columnOf(128), 10, linearMix(Qt::red, Qt::blue, 128 / 255.0), 4));
}

TEST(SwfGradient, RadialStopsSharingARatioMakeASolidDiscAndOutOfOrderStopsKeepFileOrder)
{
    // Radial gradient over an 80 px square around (50, 50): the ratio at a
    // pixel is its distance from the centre over 40 px.
    struct Case {
        const char* name;
        QGradientStops stops;
    };
    const std::vector<Case> cases = {
        {"shared ratio", at({{0, Qt::red}, {100, Qt::red}, {100, Qt::blue}, {255, Qt::white}})},
        {"first ratio above 0", at({{100, Qt::red}, {100, Qt::blue}, {255, Qt::white}})},
        {"out of order", at({{0, Qt::yellow}, {160, Qt::red}, {60, Qt::green}, {255, Qt::blue}})},
    };
    for (const Case& c : cases) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::white);
        ShapeBuilder s;
        s.rect({0, 0, 100 * T, 100 * T}, s.addFill(radialFill(c.stops, gradientBox({10 * T, 10 * T, 80 * T, 80 * T}))));
        w.place(1, w.defineShape(s));
        w.showFrame();
        const QImage img = render(w.finish());
        const std::vector<QColor> ramp = gradientRamp(c.stops);
        int good = 0, total = 0;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 100; x += 3) {
                const double t = std::min(1.0, std::hypot(x + 0.5 - 50, y + 0.5 - 50) / 40);
                const int entry = int(std::lround(t * 255));
                // Pixels right on a hard edge may take either side.
                if (entry > 0 && entry < 255 && ramp[std::size_t(entry - 1)] != ramp[std::size_t(entry + 1)]
                    && std::abs(ramp[std::size_t(entry - 1)].red() - ramp[std::size_t(entry + 1)].red()) > 12)
                    continue;
                ++total;
                good += bool(colorNear(img, x, y, ramp[std::size_t(entry)], 8));
            }
        EXPECT_GE(good, total * 98 / 100) << c.name;
        if (c.stops.first().second == Qt::red) {
            // The disc inside ratio 100 (15.7 px) is solid red.
            for (int r : {0, 6, 12, 14})
                EXPECT_TRUE(colorNear(img, 50 + r, 50, Qt::red, 2)) << c.name << " at " << r;
            EXPECT_TRUE(colorNear(img, 50, 50 + 17, mix(Qt::blue, Qt::white, (17.5 / 40 * 255 - 100) / 155), 10)) << c.name;
        }
    }
}

TEST(SwfGradient, AHardEdgeStaysHardAndFallsBetweenTheEntriesOfItsTwoStops)
{
    // Two stops at one ratio, drawn with the strip 4 and 6 times as wide as
    // the movie: each column shows entry round(t · 255) of the ramp, t the
    // column centre's place across the gradient square, so the colour steps
    // from the last red entry to the first blue one where t · 255 crosses the
    // half-way point between them — no band of mixed colour (at most the one
    // column the step cuts through). Qt walks a gradient along a line in fixed
    // point and falls behind by up to about 0.4 % of the distance walked, so
    // the step may come that much late.
    for (const auto& stops :
         {at({{100, Qt::red}, {100, Qt::blue}}), at({{0, Qt::red}, {128, Qt::red}, {128, Qt::blue}, {255, Qt::blue}})}) {
        const std::vector<QColor> ramp = gradientRamp(stops);
        int lastRed = 0;
        while (ramp[std::size_t(lastRed + 1)] == QColor(Qt::red))
            ++lastRed;
        for (int scale : {4, 6}) {
            SwfWriter w(QSizeF(256, 20), 10);
            w.setBackground(Qt::white);
            ShapeBuilder s;
            QRectF box(0, 0, 256 * T, 20 * T);
            s.rect(box, s.addFill(linearFill(stops, gradientBox(box))));
            w.place(1, w.defineShape(s));
            w.showFrame();
            const int width = 256 * scale;
            const QImage img = render(w.finish(), {width, 20 * scale});
            int mixed = 0, firstBlue = -1;
            for (int x = 0; x < width; ++x) {
                const bool red = colorNear(img, x, 10 * scale, Qt::red, 2), blue = colorNear(img, x, 10 * scale, Qt::blue, 2);
                mixed += !red && !blue;
                if (blue && firstBlue < 0)
                    firstBlue = x;
            }
            // Where the column centres cross entry lastRed + ½.
            const double edge = (lastRed + 0.5) / 255 * width - 0.5;
            const std::string name = "scale " + std::to_string(scale) + " stops " + std::to_string(stops.size());
            EXPECT_LE(mixed, 1) << name;
            EXPECT_GE(firstBlue, edge - 1) << name;
            EXPECT_LE(firstBlue, edge + 1 + 0.005 * edge) << name;
        }
    }
}
