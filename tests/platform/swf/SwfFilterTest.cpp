// Filters: the box blur's kernel on a one-pixel dot, shadows, glows and
// bevels at known distances from an edge, the colour matrix and convolution,
// list order, and blur sizes that follow the stage's scale only.
#include "SwfTestSupport.h"
#include "platform/swf/SwfEffects.h"

#include <cmath>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// One box pass over a row of alpha levels, as the kernel is defined: the
// window of `width` centred on each pixel, whole neighbours weighing 1, the
// two beyond weighing the fraction left, the sum over the width cut to a
// whole level.
std::vector<int> boxPass(const std::vector<int>& in, double width)
{
    const double reach = (width - 1) / 2;
    const int whole = int(std::floor(reach));
    const double frac = reach - whole;
    const int n = int(in.size());
    auto v = [&](int i) { return i < 0 || i >= n ? 0.0 : double(in[std::size_t(i)]); };
    std::vector<int> out(in.size());
    for (int i = 0; i < n; ++i) {
        double sum = frac * (v(i - whole - 1) + v(i + whole + 1));
        for (int k = -whole; k <= whole; ++k)
            sum += v(i + k);
        out[std::size_t(i)] = int(std::floor(sum / width + 1e-4));
    }
    return out;
}

// Black at `alpha` over the white stage.
QColor greyOf(int alpha) { return QColor(255 - alpha, 255 - alpha, 255 - alpha); }

Filter blurFilter(double x, double y, int passes = 1)
{
    Filter f;
    f.kind = Filter::Blur;
    f.blurX = x;
    f.blurY = y;
    f.passes = passes;
    return f;
}

// A one-frame 100 x 100 movie (drawn at `stageScale` times its size) with a
// `colour` square at `box` carrying `filters`.
QImage filtered(const QRectF& box, const QColor& colour, const FilterList& filters, int stageScale = 1,
                std::optional<Matrix> matrix = {}, std::optional<ColorTransform> cx = {})
{
    SwfWriter w = movie100();
    PlaceOptions o;
    o.filters = filters;
    o.cxform = cx;
    o.matrix = matrix ? *matrix : translate(box.x(), box.y());
    w.placeObject3(1, rectShape(w, {0, 0, box.width(), box.height()}, colour), o);
    w.showFrame();
    return render(w.finish(), {100 * stageScale, 100 * stageScale});
}

} // namespace

TEST(SwfFilter, BlurSpreadsAOnePixelDotByItsKernel)
{
    struct Case {
        double x, y;
        int passes;
    };
    for (const Case& c : {Case{3, 3, 1}, Case{4, 1, 1}, Case{5, 2.5, 2}, Case{3, 6, 3}}) {
        const QImage img = filtered({50, 50, 1, 1}, Qt::black, {blurFilter(c.x, c.y, c.passes)});
        // The kernel is separable: across, then down, `passes` times.
        std::vector<std::vector<int>> grid(25, std::vector<int>(25, 0));
        grid[12][12] = 255;
        for (int p = 0; p < c.passes; ++p) {
            for (auto& row : grid)
                row = c.x > 1 ? boxPass(row, c.x) : row;
            for (int x = 0; x < 25; ++x) {
                std::vector<int> col(25);
                for (int y = 0; y < 25; ++y)
                    col[std::size_t(y)] = grid[std::size_t(y)][std::size_t(x)];
                if (c.y > 1)
                    col = boxPass(col, c.y);
                for (int y = 0; y < 25; ++y)
                    grid[std::size_t(y)][std::size_t(x)] = col[std::size_t(y)];
            }
        }
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                EXPECT_TRUE(colorNear(img, 50 + dx, 50 + dy, greyOf(grid[std::size_t(12 + dy)][std::size_t(12 + dx)]), 1))
                    << "blur " << c.x << " x " << c.y << " passes " << c.passes << " at " << dx << "," << dy;
    }
}

TEST(SwfFilter, BlurFollowsTheStageScaleNotTheObjectsOwn)
{
    // A dot of 1 px blurred by 3: on a stage drawn twice as large the blur is
    // (3 − 1)·2 + 1 = 5 device pixels; a dot scaled 2x by its own matrix on a
    // stage of its own size keeps a blur of 3.
    const QImage bigStage = filtered({50, 50, 1, 1}, Qt::black, {blurFilter(3, 1)}, 2);
    std::vector<int> row(20, 0);
    row[10] = row[11] = 255; // the dot covers device pixels 100 and 101
    const std::vector<int> want = boxPass(row, 5);
    for (int i = 6; i < 16; ++i)
        EXPECT_TRUE(colorNear(bigStage, 90 + i, 100, greyOf(want[std::size_t(i)]), 1)) << i;

    Matrix twice = translate(50, 50);
    twice.a = twice.d = 2;
    const QImage scaled = filtered({50, 50, 1, 1}, Qt::black, {blurFilter(3, 1)}, 1, twice);
    const std::vector<int> own = boxPass({0, 0, 0, 255, 255, 0, 0, 0}, 3); // device pixels 47..54
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(colorNear(scaled, 47 + i, 50, greyOf(own[std::size_t(i)]), 1)) << i;
}

TEST(SwfFilter, NoPassesMeansNoFilter)
{
    const QImage img = filtered({50, 50, 1, 1}, Qt::black, {blurFilter(9, 9, 0)});
    EXPECT_TRUE(colorNear(img, 50, 50, Qt::black, 1));
    EXPECT_TRUE(colorNear(img, 51, 50, Qt::white, 1));
}

namespace {

Filter shadow(Filter::Kind kind, const QColor& colour, double blur, double distance = 0, double angle = 0)
{
    Filter f;
    f.kind = kind;
    f.color = colour;
    f.blurX = f.blurY = blur;
    f.distance = distance;
    f.angle = angle;
    f.strength = 1;
    f.passes = 1;
    return f;
}

QColor over(const QColor& c, double a, const QColor& below = Qt::white)
{
    auto ch = [a](int v, int b) { return int(std::lround(v * a + b * (1 - a))); };
    return QColor(ch(c.red(), below.red()), ch(c.green(), below.green()), ch(c.blue(), below.blue()));
}

} // namespace

TEST(SwfFilter, DropShadowFallsAtItsAngleAndDistanceBehindTheObject)
{
    // A red square 20..40, its black shadow 10 px away at 45°, unblurred:
    // the shadow covers 27.07..47.07.
    struct Case {
        bool knockout, hide, inner;
        QColor onObject, onShadow, onObjectAwayFromShadow; // (35, 35), (45, 45), (22, 22)
    };
    const std::vector<Case> cases = {
        {false, false, false, Qt::red, Qt::black, Qt::red},
        {true, false, false, Qt::white, Qt::black, Qt::white},
        {false, true, false, Qt::black, Qt::black, Qt::white},
        // Inner: the shadow of the hole falls inside the object, at its upper left.
        {false, false, true, Qt::red, Qt::white, Qt::black},
    };
    for (const Case& c : cases) {
        Filter f = shadow(Filter::DropShadow, Qt::black, 1, 10, M_PI / 4);
        f.knockout = c.knockout;
        f.hideObject = c.hide;
        f.inner = c.inner;
        const QImage img = filtered({20, 20, 20, 20}, Qt::red, {f});
        const std::string name = std::string(c.knockout ? "knockout" : "") + (c.hide ? "hide" : "") + (c.inner ? "inner" : "");
        EXPECT_TRUE(colorNear(img, 35, 35, c.onObject, 3)) << name;
        EXPECT_TRUE(colorNear(img, 45, 45, c.onShadow, 3)) << name;
        EXPECT_TRUE(colorNear(img, 22, 22, c.onObjectAwayFromShadow, 3)) << name;
        EXPECT_TRUE(colorNear(img, 10, 10, Qt::white, 1)) << name;
    }
}

TEST(SwfFilter, GlowFadesOverTheBlurFromTheEdge)
{
    // Blur 5, one pass, across the right edge of a square covering 20..59:
    // the blurred alpha is 2/5 one pixel outside, 1/5 two pixels out, and
    // 3/5 on the last pixel inside, where an inner glow is 2/5 strong.
    const QColor green(0, 255, 0);
    const QImage outer = filtered({20, 20, 40, 40}, Qt::red, {shadow(Filter::Glow, green, 5)});
    EXPECT_TRUE(colorNear(outer, 60, 40, over(green, 102 / 255.0), 2));
    EXPECT_TRUE(colorNear(outer, 61, 40, over(green, 51 / 255.0), 2));
    EXPECT_TRUE(colorNear(outer, 62, 40, Qt::white, 2));
    EXPECT_TRUE(colorNear(outer, 40, 40, Qt::red, 2));

    Filter inner = shadow(Filter::Glow, green, 5);
    inner.inner = true;
    const QImage in = filtered({20, 20, 40, 40}, Qt::red, {inner});
    EXPECT_TRUE(colorNear(in, 59, 40, over(green, 102 / 255.0, Qt::red), 2));
    EXPECT_TRUE(colorNear(in, 40, 40, Qt::red, 2));
    EXPECT_TRUE(colorNear(in, 60, 40, Qt::white, 2));

    // Strength 2 doubles the alpha before it is limited to 1.
    Filter strong = shadow(Filter::Glow, green, 5);
    strong.strength = 2;
    const QImage doubled = filtered({20, 20, 40, 40}, Qt::red, {strong});
    EXPECT_TRUE(colorNear(doubled, 60, 40, over(green, 204 / 255.0), 2));
    EXPECT_TRUE(colorNear(doubled, 61, 40, over(green, 102 / 255.0), 2));

    // The object's colour transform acts on the filtered picture: half alpha
    // halves the glow as well.
    ColorTransform half;
    half.am = 0.5f;
    const QImage faded = filtered({20, 20, 40, 40}, Qt::red, {shadow(Filter::Glow, green, 5)}, 1, {}, half);
    EXPECT_TRUE(colorNear(faded, 60, 40, over(green, 51 / 255.0), 2));
    EXPECT_TRUE(colorNear(faded, 40, 40, over(Qt::red, 0.5), 2));
}

TEST(SwfFilter, GradientGlowTakesItsColourFromTheRampAtTheBlurredAlpha)
{
    Filter f = shadow(Filter::GradientGlow, Qt::black, 5);
    f.stops = {{0.0, QColor(0, 0, 255, 0)}, {1.0, QColor(255, 0, 0, 255)}};
    const QImage img = filtered({20, 20, 40, 40}, Qt::green, {f});
    // Two pixels outside: alpha 1/5 picks ramp entry 51.
    const QColor entry = gradientRamp(f.stops)[51];
    EXPECT_TRUE(colorNear(img, 61, 40, over(QColor(entry.red(), entry.green(), entry.blue()), entry.alphaF()), 2));
    EXPECT_TRUE(colorNear(img, 40, 40, Qt::green, 2));

    // Its flag byte is the bevels' one: the OnTop bit is no part of the
    // passes, so with it set the glow still has one pass and reaches two
    // pixels, no further.
    f.onTop = true;
    const QImage onTop = filtered({20, 20, 40, 40}, Qt::green, {f});
    EXPECT_TRUE(colorNear(onTop, 61, 40, over(QColor(entry.red(), entry.green(), entry.blue()), entry.alphaF()), 2));
    EXPECT_TRUE(colorNear(onTop, 63, 40, Qt::white, 0));
}

TEST(SwfFilter, BevelLightsTheEdgesFacingAwayFromTheAngle)
{
    // 45°, 4 px: the highlight on the upper-left edges, the shadow on the
    // lower-right ones, the middle untouched.
    for (bool gradient : {false, true}) {
        Filter f = shadow(gradient ? Filter::GradientBevel : Filter::Bevel, Qt::white, 1, 4, M_PI / 4);
        f.shadow = Qt::black;
        f.inner = true;
        if (gradient)
            f.stops = {{0.0, Qt::black}, {0.5, QColor(0, 0, 0, 0)}, {1.0, Qt::white}};
        const QImage img = filtered({20, 20, 40, 40}, Qt::red, {f});
        EXPECT_TRUE(colorNear(img, 21, 40, Qt::white, 3)) << gradient;
        EXPECT_TRUE(colorNear(img, 40, 21, Qt::white, 3)) << gradient;
        EXPECT_TRUE(colorNear(img, 58, 40, Qt::black, 3)) << gradient;
        EXPECT_TRUE(colorNear(img, 40, 58, Qt::black, 3)) << gradient;
        EXPECT_TRUE(colorNear(img, 40, 40, Qt::red, 3)) << gradient;
        EXPECT_TRUE(colorNear(img, 15, 40, Qt::white, 1)) << gradient; // an inner bevel stays inside
    }
}

TEST(SwfFilter, ColourMatrixActsOnStraightColour)
{
    // Swap red and blue, halve alpha, add 40 to green.
    Filter f;
    f.kind = Filter::ColorMatrix;
    f.matrix = {0, 0, 1, 0, 0, /**/ 0, 1, 0, 0, 40, /**/ 1, 0, 0, 0, 0, /**/ 0, 0, 0, 0.5, 0};
    const QImage img = filtered({20, 20, 40, 40}, QColor(200, 100, 30), {f});
    EXPECT_TRUE(colorNear(img, 40, 40, over(QColor(30, 140, 200), 127.5 / 255), 2));
    EXPECT_TRUE(colorNear(img, 10, 10, Qt::white, 1));
}

TEST(SwfFilter, ConvolutionAppliesItsMatrixAroundEachPixel)
{
    // A 3x3 matrix that takes the right-hand neighbour moves a dot one pixel
    // left; an all-ones matrix over 9 spreads it in ninths.
    Filter shift;
    shift.kind = Filter::Convolution;
    shift.matrixX = shift.matrixY = 3;
    shift.matrix = {0, 0, 0, 0, 0, 1, 0, 0, 0};
    shift.clamp = false;
    const QImage moved = filtered({50, 50, 1, 1}, Qt::black, {shift});
    EXPECT_TRUE(colorNear(moved, 49, 50, Qt::black, 1));
    EXPECT_TRUE(colorNear(moved, 50, 50, Qt::white, 1));

    Filter box = shift;
    box.matrix = std::vector<double>(9, 1.0);
    box.divisor = 9;
    const QImage spread = filtered({50, 50, 1, 1}, Qt::black, {box});
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_TRUE(colorNear(spread, 50 + dx, 50 + dy, greyOf(28), 1)) << dx << "," << dy;
    EXPECT_TRUE(colorNear(spread, 52, 50, Qt::white, 1));

    // Bias and a divisor of 0 (taken as 1): every pixel of the picture gets
    // the bias in alpha, the object keeps its colour with alpha preserved.
    Filter bias = shift;
    bias.matrix = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    bias.divisor = 0;
    bias.preserveAlpha = true;
    bias.bias = -100;
    const QImage darker = filtered({20, 20, 40, 40}, QColor(200, 150, 120), {bias});
    EXPECT_TRUE(colorNear(darker, 40, 40, QColor(100, 50, 20), 2));
}

TEST(SwfFilter, FiltersRunInListOrder)
{
    // A glow after a drop shadow glows around the shadow too; the other way
    // round the shadow is cast by the glowing object.
    const QColor green(0, 255, 0);
    const Filter drop = shadow(Filter::DropShadow, Qt::black, 1, 20, 0); // 20 px to the right
    const Filter glow = shadow(Filter::Glow, green, 5);
    const QImage shadowFirst = filtered({20, 20, 20, 20}, Qt::red, {drop, glow});
    const QImage glowFirst = filtered({20, 20, 20, 20}, Qt::red, {glow, drop});
    // Two pixels right of the shadow (which ends at 59): glowing in the
    // first, while in the second the glow's own shadow lies there, black at 1/5.
    EXPECT_TRUE(colorNear(shadowFirst, 61, 30, over(green, 51 / 255.0), 2));
    EXPECT_TRUE(colorNear(glowFirst, 61, 30, over(Qt::black, 51 / 255.0), 2));
}

TEST(SwfFilter, MarginsGrowWithBlurAndDistance)
{
    const QMargins none = filterMargins({blurFilter(1, 1)}, {1, 1});
    const QMargins blurred = filterMargins({blurFilter(9, 5, 2)}, {1, 1});
    EXPECT_GE(blurred.left(), none.left() + 8); // 2 passes of a 9-wide box reach 8 px
    EXPECT_GE(blurred.top(), none.top() + 4);
    const QMargins cast = filterMargins({shadow(Filter::DropShadow, Qt::black, 1, 30, 0)}, {1, 1});
    EXPECT_GE(cast.right(), 30);
    EXPECT_GE(filterMargins({blurFilter(9, 9)}, {3, 3}).left(), 12); // (9 − 1)·3 / 2
}

TEST(SwfFilter, AFilteredChildOfABlendedClipKeepsItsWholeEffect)
{
    // The clip's group must hold the child's glow, which reaches beyond the
    // child's own square: a blur of 13 reaches six pixels out, at 1/13.
    SwfWriter w = movie100();
    TimelineWriter clip;
    PlaceOptions o = at(20, 20);
    o.filters = {shadow(Filter::Glow, QColor(0, 255, 0), 13)};
    clip.placeObject3(1, rectShape(w, {0, 0, 40, 40}, Qt::red), o);
    clip.showFrame();
    PlaceOptions layer;
    layer.blend = BlendMode::Layer;
    w.placeObject3(1, w.defineSprite(clip), layer);
    w.showFrame();
    const QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 65, 40, over(QColor(0, 255, 0), 19 / 255.0), 2));
    EXPECT_TRUE(colorNear(img, 14, 40, over(QColor(0, 255, 0), 19 / 255.0), 2));
    EXPECT_TRUE(colorNear(img, 40, 65, over(QColor(0, 255, 0), 19 / 255.0), 2));
}

TEST(SwfFilter, OnlyWhatTheStageShowsIsFiltered)
{
    // A blur of 5 (reach 2) across the stage's left edge: the part of the
    // square beyond the edge is not part of the picture that is blurred, so
    // the first columns fade as at the square's own edge. A movie of
    // 100 x 100 drawn into 200 x 100 has its left edge at device x 50.
    struct Case {
        QSize size;
        int edge; // device column of the stage's left edge
    };
    for (const Case& c : {Case{{100, 100}, 0}, Case{{200, 100}, 50}}) {
        SwfWriter w = movie100();
        PlaceOptions o;
        o.filters = {blurFilter(5, 1)};
        o.matrix = translate(-20, 40);
        w.placeObject3(1, rectShape(w, {0, 0, 40, 20}, Qt::black), o);
        // A glowing square wholly beyond the edge, two pixels out: nothing of it shows.
        Filter glow = shadow(Filter::Glow, Qt::black, 9);
        PlaceOptions g;
        g.filters = {glow};
        g.matrix = translate(-12, 10);
        w.placeObject3(2, rectShape(w, {0, 0, 10, 20}, Qt::black), g);
        w.showFrame();
        const QImage img = render(w.finish(), c.size);
        const std::string name = std::to_string(c.size.width());
        EXPECT_TRUE(colorNear(img, c.edge, 50, greyOf(153), 1)) << name;     // 3 of the 5 pixels
        EXPECT_TRUE(colorNear(img, c.edge + 1, 50, greyOf(204), 1)) << name; // 4 of 5
        EXPECT_TRUE(colorNear(img, c.edge + 2, 50, Qt::black, 1)) << name;
        EXPECT_TRUE(colorNear(img, c.edge, 20, Qt::white, 0)) << name;
        EXPECT_TRUE(colorNear(img, c.edge + 1, 20, Qt::white, 0)) << name;
        if (c.edge > 0) {
            EXPECT_TRUE(colorNear(img, c.edge - 1, 50, Qt::white, 0)) << name; // the bar keeps the background
        }
    }
}

TEST(SwfFilter, AGlowThatHidesItsObjectHidesItAlsoWhenThePictureHasNoRoomLeftForIt)
{
    // Four green squares with a knockout glow (or a glow alone shown), drawn
    // 15 times their size: the filter work of the picture runs out before
    // the last ones. Wherever the glow is worked out, only the glow shows
    // round a hole; where it is not, nothing shows, never the square.
    for (bool knockout : {true, false}) {
        SwfWriter w = movie100();
        Filter glow = shadow(Filter::Glow, Qt::red, 3);
        glow.knockout = knockout;
        glow.hideObject = !knockout;
        PlaceOptions o;
        o.filters = {glow};
        const int square = rectShape(w, {0, 0, 40, 40}, Qt::green);
        int depth = 1;
        for (QPointF at : {QPointF(5, 5), QPointF(55, 5), QPointF(5, 55), QPointF(55, 55)}) {
            o.matrix = translate(at.x(), at.y());
            w.placeObject3(depth++, square, o);
        }
        w.showFrame();
        const QImage img = render(w.finish(), {1500, 1500});
        for (QPoint centre : {QPoint(375, 375), QPoint(1125, 375), QPoint(375, 1125), QPoint(1125, 1125)}) {
            const QColor c = img.pixelColor(centre);
            const bool green = c.green() > 200 && c.red() < 100 && c.blue() < 100;
            EXPECT_FALSE(green) << (knockout ? "knockout" : "glow alone") << ": the square shows at " << centre.x() << ","
                                << centre.y();
        }
        // The first square's glow is there, just outside its edge.
        EXPECT_GT(img.pixelColor(74, 375).red(), 200);
        EXPECT_LT(img.pixelColor(74, 375).green(), 200);
    }
}
