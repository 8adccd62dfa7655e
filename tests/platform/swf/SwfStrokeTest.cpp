// Strokes under scaling (NoHScale, NoVScale), hairlines, pixel hinting, and
// curves flattened finely enough to cover the same pixels as the curve.
#include "SwfTestSupport.h"

#include <cmath>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Darkness summed across a black line on white: its drawn width in pixels.
double thicknessAcrossColumn(const QImage& img, int x, int y0, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        sum += (255 - qGray(img.pixel(x, y))) / 255.0;
    return sum;
}

double thicknessAcrossRow(const QImage& img, int y, int x0, int x1)
{
    double sum = 0;
    for (int x = x0; x < x1; ++x)
        sum += (255 - qGray(img.pixel(x, y))) / 255.0;
    return sum;
}

LineStyle line4(bool noH, bool noV, double widthPx = 4)
{
    LineStyle l = lineStyle(widthPx * T, Qt::black, Qt::FlatCap, Qt::MiterJoin);
    l.noHScale = noH;
    l.noVScale = noV;
    return l;
}

} // namespace

TEST(SwfStroke, WidthFollowsTheScaleTheFlagsLeave)
{
    // A horizontal and a vertical line of 4 px, placed scaled 3x across and
    // 1x down. Without flags the line scales with the shape in each
    // direction: the horizontal line keeps 4 px of height, the vertical one
    // gets 12 px of width. With one flag, one pen of the scale left.
    struct Case {
        bool noH, noV;
        double horizontal, vertical; // device pixels at stage scale 1
    };
    for (const Case& c :
         {Case{false, false, 4, 12}, Case{true, false, 4, 4}, Case{false, true, 12, 12}, Case{true, true, 4, 4}}) {
        for (int stage : {1, 2}) {
            SwfWriter w = movie100();
            ShapeBuilder s;
            int l = s.addLine(line4(c.noH, c.noV));
            s.select(0, 0, l);
            s.moveTo({0, 10 * T});
            s.lineTo({20 * T, 10 * T});
            s.moveTo({10 * T, 40 * T});
            s.lineTo({10 * T, 80 * T});
            PlaceOptions o;
            Matrix m;
            m.a = 3;
            m.d = 1;
            o.matrix = m;
            w.place(1, w.defineShape(s), o);
            w.showFrame();
            QImage img = render(w.finish(), {100 * stage, 100 * stage});
            // Both flags: constant device width, whatever the stage scale.
            const double zoom = c.noH && c.noV ? 1 : stage;
            const double horizontal = thicknessAcrossColumn(img, 30 * stage, 0, 40 * stage);
            const double vertical = thicknessAcrossRow(img, 60 * stage, 0, 60 * stage);
            EXPECT_NEAR(horizontal, c.horizontal * zoom, 0.6) << c.noH << c.noV << " stage " << stage;
            EXPECT_NEAR(vertical, c.vertical * zoom, 0.6) << c.noH << c.noV << " stage " << stage;
        }
    }
}

TEST(SwfStroke, HairlinesAndThinStrokesAreOnePixelWide)
{
    for (double widthTwips : {0.0, 2.0, 10.0}) {
        for (double scale : {1.0, 6.0, 0.25}) {
            SwfWriter w = movie100();
            ShapeBuilder s;
            int l = s.addLine(lineStyle(widthTwips, Qt::black, Qt::FlatCap));
            s.select(0, 0, l);
            s.moveTo({0, 10.5 * T / scale});
            s.lineTo({80 * T / scale, 10.5 * T / scale});
            PlaceOptions o;
            Matrix m;
            m.a = m.d = float(scale);
            o.matrix = m;
            w.place(1, w.defineShape(s), o);
            w.showFrame();
            QImage img = render(w.finish());
            // A width of 0 stays one pixel at any scale; thin strokes never go below one.
            const double want = widthTwips == 0 ? 1 : std::max(1.0, widthTwips / T * scale);
            EXPECT_NEAR(thicknessAcrossColumn(img, 40, 0, 30), want, 0.2) << widthTwips << " at " << scale;
        }
    }
}

TEST(SwfStroke, PixelHintingPutsLinesOnWholePixels)
{
    // Lines at y = 10.3 px: with hinting a 1 px line fills row 10 alone, a
    // 2 px line rows 9 and 10, a 3 px line rows 9 to 11; without hinting the
    // 2 px line is spread over three rows.
    struct Case {
        double width;
        bool hinting;
        int firstRow, lastRow; // rows fully dark; the rows around them are white
    };
    for (const Case& c : {Case{1, true, 10, 10}, Case{2, true, 9, 10}, Case{3, true, 9, 11}, Case{2.6, true, 9, 11}}) {
        SwfWriter w = movie100();
        ShapeBuilder s;
        LineStyle ls = lineStyle(c.width * T, Qt::black, Qt::FlatCap);
        ls.pixelHinting = c.hinting;
        s.select(0, 0, s.addLine(ls));
        s.moveTo({10.3 * T, 10.3 * T});
        s.lineTo({80.3 * T, 10.3 * T});
        w.place(1, w.defineShape(s));
        w.showFrame();
        QImage img = render(w.finish());
        for (int y = c.firstRow - 2; y <= c.lastRow + 2; ++y) {
            const bool inside = y >= c.firstRow && y <= c.lastRow;
            EXPECT_TRUE(colorNear(img, 40, y, inside ? Qt::black : Qt::white, 2)) << c.width << " row " << y;
        }
        // The ends snap too: nothing before pixel 10.
        EXPECT_TRUE(colorNear(img, 9, c.firstRow, Qt::white, 2)) << c.width;
        EXPECT_TRUE(colorNear(img, 11, c.firstRow, Qt::black, 2)) << c.width;
    }
    // The same 2 px line without hinting stays where it is, 9.3..11.3: rows
    // 9 and 11 partly covered. (A line one pixel wide lies on a pixel row
    // even without hinting.)
    SwfWriter w = movie100();
    ShapeBuilder s;
    s.select(0, 0, s.addLine(lineStyle(2 * T, Qt::black, Qt::FlatCap)));
    s.moveTo({10.3 * T, 10.3 * T});
    s.lineTo({80.3 * T, 10.3 * T});
    w.place(1, w.defineShape(s));
    w.showFrame();
    QImage img = render(w.finish());
    EXPECT_NEAR(qGray(img.pixel(40, 9)), 255 * 0.3, 3);
    EXPECT_TRUE(colorNear(img, 40, 10, Qt::black, 2));
    EXPECT_NEAR(qGray(img.pixel(40, 11)), 255 * 0.7, 3);
}

TEST(SwfStroke, HairlinesAlongTheAxesLieOnPixelCentres)
{
    // Width 0, horizontal and vertical runs: each anchor goes to the nearest
    // pixel centre, so the line fills one row or column whole. A line at
    // y = 10.3 fills row 10, one at x = 30 column 30 (the centre 30.5 is as
    // near as 29.5; the larger wins), and a square outline 50..70.4 rows and
    // columns 50 and 70 — at the stage's size and twice it.
    for (int scale : {1, 2}) {
        SwfWriter w = movie100();
        ShapeBuilder s;
        s.select(0, 0, s.addLine(lineStyle(0, Qt::black)));
        s.moveTo({5 * T, 10.3 * T});
        s.lineTo({45 * T, 10.3 * T});
        s.moveTo({30 * T, 20 * T});
        s.lineTo({30 * T, 45 * T});
        s.moveTo({50 * T, 50 * T});
        s.lineTo({70.4 * T, 50 * T});
        s.lineTo({70.4 * T, 70.4 * T});
        s.lineTo({50 * T, 70.4 * T});
        s.lineTo({50 * T, 50 * T});
        w.place(1, w.defineShape(s));
        w.showFrame();
        const QImage img = render(w.finish(), {100 * scale, 100 * scale});
        const std::string name = "scale " + std::to_string(scale);
        // Device rows and columns: the place times the scale, to the nearest centre.
        auto grid = [scale](double px) { return int(std::round(px * scale - 0.5)); };
        auto line = [&](int x, int y, bool horizontal) {
            for (int d = -2; d <= 2; ++d) {
                const int px = horizontal ? x : x + d, py = horizontal ? y + d : y;
                EXPECT_TRUE(colorNear(img, px, py, d == 0 ? Qt::black : Qt::white, 2)) << name << " at " << px << "," << py;
            }
        };
        line(25 * scale, grid(10.3), true);
        line(grid(30), 32 * scale, false);
        line(60 * scale, grid(50), true);
        line(60 * scale, grid(70.4), true);
        line(grid(50), 60 * scale, false);
        line(grid(70.4), 60 * scale, false);
    }
}

namespace {

struct Quad {
    QPointF a, c, b;
};

// Area of each pixel covered by the closed outline, by 16 x 16 samples per
// pixel: every sample row is cut with the finely sampled curves.
std::vector<double> coverage(const std::vector<Quad>& quads, const QTransform& toPixels, int size)
{
    std::vector<QPointF> poly;
    for (const Quad& q : quads)
        for (int i = 0; i < 400; ++i) {
            const double t = i / 400.0, u = 1 - t;
            poly.push_back(toPixels.map(u * u * q.a + 2 * u * t * q.c + t * t * q.b));
        }
    const int sub = 16;
    std::vector<double> cov(std::size_t(size * size), 0);
    std::vector<double> xs;
    for (int sy = 0; sy < size * sub; ++sy) {
        const double y = (sy + 0.5) / sub;
        xs.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const QPointF p = poly[i], q = poly[(i + 1) % poly.size()];
            if ((p.y() <= y) != (q.y() <= y))
                xs.push_back(p.x() + (y - p.y()) / (q.y() - p.y()) * (q.x() - p.x()));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int sx = 0; sx < size * sub; ++sx) {
                const double x = (sx + 0.5) / sub;
                if (x >= xs[k] && x < xs[k + 1])
                    cov[std::size_t((sy / sub) * size + sx / sub)] += 1.0 / (sub * sub);
            }
    }
    return cov;
}

} // namespace

TEST(SwfStroke, CurvesCoverTheSamePixelsAsTheOutline)
{
    // A circle drawn in shape units and placed enlarged, once from 8 long
    // curves and once from 120 short ones; every pixel's darkness matches the
    // area the outline covers to within 6 %.
    for (int pieces : {8, 120}) {
        for (double zoom : {1.0, 12.0}) {
            std::vector<Quad> quads;
            const double r = 44 * T / zoom, cx = 50 * T / zoom, cy = 50 * T / zoom;
            const double k = 1 / std::cos(M_PI / pieces);
            auto rounded = [](QPointF p) { return QPointF(std::round(p.x()), std::round(p.y())); };
            QPointF prev = rounded({cx + r, cy});
            ShapeBuilder s;
            s.select(0, s.addFill(solidFill(Qt::black)), 0);
            s.moveTo(prev);
            for (int i = 1; i <= pieces; ++i) {
                const double a = 2 * M_PI * i / pieces, m = a - M_PI / pieces;
                QPointF c = rounded({cx + r * k * std::cos(m), cy + r * k * std::sin(m)});
                QPointF b = i == pieces ? quads.front().a : rounded({cx + r * std::cos(a), cy + r * std::sin(a)});
                quads.push_back({prev, c, b});
                s.curveTo(c, b);
                prev = b;
            }
            SwfWriter w = movie100();
            PlaceOptions o;
            Matrix mx;
            mx.a = mx.d = float(zoom);
            o.matrix = mx;
            w.place(1, w.defineShape(s), o);
            w.showFrame();
            const QImage img = render(w.finish());
            const std::vector<double> want = coverage(quads, QTransform::fromScale(zoom / T, zoom / T), 100);
            int off = 0;
            double worst = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    const double got = (255 - qGray(img.pixel(x, y))) / 255.0;
                    const double d = std::abs(got - want[std::size_t(y * 100 + x)]);
                    worst = std::max(worst, d);
                    off += d > 0.06; // Qt's own flattening of the curves is off by up to 0.09
                }
            EXPECT_EQ(off, 0) << pieces << " curves at zoom " << zoom << ", worst " << worst;
        }
    }
}

TEST(SwfStroke, StretchedShapesAreStrokedThickWhereStretchedAndThinElsewhere)
{
    // A circle of radius 10 px with a 2 px outline, placed 4x wide and 1x
    // high: the outline is 8 px thick at the left and right, 2 px at the top
    // and bottom.
    SwfWriter w = movie100();
    ShapeBuilder s;
    const int l = s.addLine(lineStyle(2 * T, Qt::black));
    s.ellipse({0, 0}, 10 * T, 10 * T, 0, l);
    PlaceOptions o;
    Matrix m;
    m.a = 4;
    m.d = 1;
    m.tx = 50 * T;
    m.ty = 25 * T;
    o.matrix = m;
    w.place(1, w.defineShape(s), o);

    // A diamond 60 px wide and 200 px high with a 10 px outline, squashed to
    // a tenth of its height: its slanted outline is squashed with it, to
    // 10 px · |(30, 100)| / 30 · 0.1 high, instead of one fat shape.
    ShapeBuilder d;
    const int dl = d.addLine(lineStyle(10 * T, Qt::black));
    d.polygon(QPolygonF({{0, -100 * T}, {30 * T, 0}, {0, 100 * T}, {-30 * T, 0}}), 0, dl);
    Matrix squash;
    squash.d = 0.1f;
    squash.tx = 50 * T;
    squash.ty = 75 * T;
    PlaceOptions od;
    od.matrix = squash;
    w.place(2, w.defineShape(d), od);
    w.showFrame();
    const QImage img = render(w.finish());

    EXPECT_NEAR(thicknessAcrossRow(img, 25, 0, 50), 8, 0.7);     // left side
    EXPECT_NEAR(thicknessAcrossRow(img, 25, 50, 100), 8, 0.7);   // right side
    EXPECT_NEAR(thicknessAcrossColumn(img, 50, 0, 25), 2, 0.4);  // top
    EXPECT_NEAR(thicknessAcrossColumn(img, 50, 25, 50), 2, 0.4); // bottom

    const double edge = 10 * std::hypot(30.0, 100.0) / 30 * 0.1;
    EXPECT_NEAR(thicknessAcrossColumn(img, 35, 60, 90), 2 * edge, 0.8);
    EXPECT_TRUE(colorNear(img, 35, 75, Qt::white, 12)); // between the two edges
}

TEST(SwfStroke, RotatedStretchStrokesAlongTheStretchedAxis)
{
    // A square outline of 20 px with a 1 px line, stretched 6x along x and
    // turned 90°: the stretch now runs down the screen, so the left and right
    // edges (the square's top and bottom) stay 1 px wide and the top and
    // bottom edges (its sides) are 6 px high.
    SwfWriter w = movie100();
    ShapeBuilder s;
    const int l = s.addLine(lineStyle(1 * T, Qt::black, Qt::FlatCap, Qt::MiterJoin));
    s.rect({-5 * T, -10 * T, 10 * T, 20 * T}, 0, l);
    PlaceOptions o;
    Matrix m; // scale x by 6, then turn 90°: (x, y) -> (-y, 6x)
    m.a = 0;
    m.b = 6;
    m.c = -1;
    m.d = 0;
    m.tx = 50 * T;
    m.ty = 50 * T;
    o.matrix = m;
    w.place(1, w.defineShape(s), o);
    w.showFrame();
    const QImage img = render(w.finish());
    EXPECT_NEAR(thicknessAcrossRow(img, 50, 0, 50), 1, 0.3);
    EXPECT_NEAR(thicknessAcrossRow(img, 50, 50, 100), 1, 0.3);
    EXPECT_NEAR(thicknessAcrossColumn(img, 50, 0, 50), 6, 0.6);
    EXPECT_NEAR(thicknessAcrossColumn(img, 50, 50, 100), 6, 0.6);
}

TEST(SwfStroke, EachEndOfALineTakesItsOwnCap)
{
    // A 10 px line from (30, 50) to (70, 50), drawn left to right: the start
    // cap at x 30, the end cap at x 70. Flat: nothing beyond the end;
    // square: 5 px beyond, corners included; round: a half disc of radius
    // 5, so the pixel centred 4.5 px beyond the end and 3.5 px up lies
    // outside it (4.5² + 3.5² > 5²), and (x ± 3, 50) inside. The line scaled with the shape, at a scale of its
    // own, and hinted to pixels.
    const std::vector<Qt::PenCapStyle> caps = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    auto probes = [](Qt::PenCapStyle cap, int x, int outward) {
        // (point, dark) beyond an end at `x` whose line leaves `outward` (±1).
        struct Probe {
            QPoint at;
            bool dark;
        };
        switch (cap) {
        case Qt::FlatCap:
            return std::vector<Probe>{{{x + outward * 2, 50}, false}, {{x - outward * 2, 50}, true}};
        case Qt::SquareCap:
            return std::vector<Probe>{
                {{x + outward * 3, 50}, true}, {{x + outward * 4, 46}, true}, {{x + outward * 7, 50}, false}};
        default:
            // The pixel whose centre lies 4.5 px beyond the end and 3.5 px up.
            return std::vector<Probe>{{{x + outward * 3, 50}, true},
                                      {{x + outward * 4 - (outward < 0 ? 1 : 0), 46}, false},
                                      {{x + outward * 7, 50}, false}};
        }
    };
    for (int variant = 0; variant < 3; ++variant)
        for (Qt::PenCapStyle start : caps)
            for (Qt::PenCapStyle end : caps) {
                SwfWriter w = movie100();
                ShapeBuilder s;
                LineStyle l = lineStyle(10 * T, Qt::black, start);
                l.endCap = end;
                l.pixelHinting = variant == 2;
                l.noHScale = l.noVScale = variant == 1;
                s.select(0, 0, s.addLine(l));
                s.moveTo({30 * T, 50 * T});
                s.lineTo({70 * T, 50 * T});
                const int shape = w.defineShape(s);
                PlaceOptions o;
                if (variant == 1) {
                    // Twice the size about (50, 50), the width kept at 10 px:
                    // the ends at 10 and 90.
                    o.matrix = Matrix{2, 0, 0, 2, float(-50 * T), float(-50 * T)};
                }
                const QImage img = renderOne(w, shape, o);
                const int x0 = variant == 1 ? 10 : 30, x1 = variant == 1 ? 90 : 70;
                for (const auto& [at, dark] : probes(start, x0, -1))
                    EXPECT_EQ(qGray(img.pixel(at)) < 128, dark)
                        << "variant " << variant << " start " << start << " end " << end << " at " << at.x() << "," << at.y();
                for (const auto& [at, dark] : probes(end, x1, 1))
                    EXPECT_EQ(qGray(img.pixel(at)) < 128, dark)
                        << "variant " << variant << " start " << start << " end " << end << " at " << at.x() << "," << at.y();
                EXPECT_LT(qGray(img.pixel(50, 50)), 60);
                EXPECT_GT(qGray(img.pixel(50, 43)), 200);
            }
}
