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
    EXPECT_TRUE(same(ramp[129], Qt::green));                                  // each stop of the run gets one entry
    EXPECT_TRUE(same(ramp[130], mix(Qt::blue, Qt::white, 2 / 127.0)));        // already on the way to the next stop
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
        std::vector<std::pair<int, QColor>> expected;   // entry, colour
    };
    const std::vector<Case> cases = {
        {"first above 0, last below 255", at({{60, Qt::red}, {180, Qt::blue}}),
         {{0, Qt::red}, {60, Qt::red}, {120, mix(Qt::red, Qt::blue, 0.5)}, {180, Qt::blue}, {255, Qt::blue}}},
        {"after a stop at 255", at({{0, Qt::red}, {255, Qt::green}, {10, Qt::blue}}),
         {{0, Qt::red}, {51, mix(Qt::red, Qt::green, 0.2)}, {255, Qt::green}}},
        {"one stop", at({{90, Qt::magenta}}), {{0, Qt::magenta}, {255, Qt::magenta}}},
        {"no stops", {}, {{0, Qt::black}, {200, Qt::black}}},
        {"all equal", at({{100, Qt::red}, {100, Qt::green}, {100, Qt::blue}}),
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
