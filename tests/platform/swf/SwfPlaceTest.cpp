// What PlaceObject3 adds beyond filters and blend modes: the visible flag and
// the opaque background of an object cached as a bitmap.
#include "SwfTestSupport.h"

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Two red squares of one shape, 30..40 and 50..60 across, 30..60 down: the
// shape's bounds are 30..60 both ways, with a gap 40..50 inside them.
int twoSquares(SwfWriter& w)
{
    ShapeBuilder s;
    const int red = s.addFill(solidFill(Qt::red));
    s.rect(QRectF(30 * T, 30 * T, 10 * T, 30 * T), red);
    s.rect(QRectF(50 * T, 30 * T, 10 * T, 30 * T), red);
    return w.defineShape(s);
}

} // namespace

TEST(SwfPlace, AnObjectPlacedInvisibleIsNotDrawnUntilMadeVisible)
{
    SwfWriter w = movie100();
    const int shape = rectShape(w, {20, 20, 40, 40}, Qt::red);
    CacheOptions hidden;
    hidden.visible = false;
    w.placeObject3(1, shape, {}, hidden);
    w.placeObject3(2, rectShape(w, {70, 70, 10, 10}, Qt::blue));
    w.showFrame();
    CacheOptions shown;
    shown.visible = true;
    w.modifyObject3(1, {}, shown);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    const QImage first = p.renderImage({100, 100});
    EXPECT_TRUE(colorNear(first, 40, 40, Qt::white, 0));
    EXPECT_TRUE(colorNear(first, 75, 75, Qt::blue, 0)); // the others still are
    p.tick();
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 40, 40, Qt::red, 0));
}

TEST(SwfPlace, AnOpaqueBackgroundFillsTheObjectsBoundsBehindIt)
{
    // Drawn at the stage's size and at twice it: the background covers the
    // bounds 30..60 (60..120 at twice), the squares stay on top of it.
    const QColor green(0, 200, 0);
    for (int scale : {1, 2}) {
        SwfWriter w = movie100();
        CacheOptions c;
        c.cacheAsBitmap = 1;
        c.background = green;
        w.placeObject3(1, twoSquares(w), {}, c);
        w.showFrame();
        const QImage img = render(w.finish(), {100 * scale, 100 * scale});
        auto at = [&](int x, int y, QColor c) { return colorNear(img, x * scale, y * scale, c, 0); };
        const std::string name = "scale " + std::to_string(scale);
        EXPECT_TRUE(at(45, 45, green)) << name; // the gap between the squares
        EXPECT_TRUE(at(35, 45, Qt::red)) << name;
        EXPECT_TRUE(at(55, 45, Qt::red)) << name;
        EXPECT_TRUE(colorNear(img, 40 * scale, 30 * scale, green, 0)) << name; // first pixels inside
        EXPECT_TRUE(colorNear(img, 60 * scale - 1, 60 * scale - 1, Qt::red, 0)) << name;
        EXPECT_TRUE(colorNear(img, 45 * scale, 60 * scale - 1, green, 0)) << name;
        EXPECT_TRUE(colorNear(img, 45 * scale, 60 * scale, Qt::white, 0)) << name; // and first outside
        EXPECT_TRUE(colorNear(img, 45 * scale, 30 * scale - 1, Qt::white, 0)) << name;
        EXPECT_TRUE(colorNear(img, 30 * scale - 1, 45 * scale, Qt::white, 0)) << name;
        EXPECT_TRUE(colorNear(img, 60 * scale, 45 * scale, Qt::white, 0)) << name;
    }
}

TEST(SwfPlace, AFilterActsOnTheBackgroundWithTheObject)
{
    // A glow around the background's rectangle, not around each square: one
    // pixel left of the gap's middle stays the background's colour, and the
    // glow shows outside the bounds.
    const QColor green(0, 200, 0);
    SwfWriter w = movie100();
    CacheOptions c;
    c.cacheAsBitmap = 1;
    c.background = green;
    PlaceOptions o;
    Filter glow;
    glow.kind = Filter::Glow;
    glow.color = Qt::blue;
    glow.blurX = glow.blurY = 3;
    glow.strength = 1;
    glow.passes = 1;
    o.filters = {glow};
    w.placeObject3(1, twoSquares(w), o, c);
    w.showFrame();
    const QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 45, 45, green, 0));
    // Blur 3 reaches one pixel: at the first pixel out one third of the
    // window is inside, at the second none.
    const int a = 85;
    EXPECT_TRUE(colorNear(img, 45, 60, QColor(255 - a, 255 - a, 255), 2));
    EXPECT_TRUE(colorNear(img, 45, 61, Qt::white, 0));
}
