// Pixels at the edges: a field's border on the pixel grid, fills of one
// shape meeting without a seam of what is below or a halo around them,
// squares on whole pixels, thin lines on pixel centres, and objects drawn
// as pictures of their own standing on whole pixels.
#include "SwfTestSupport.h"

#include <cmath>

using namespace zv::swf;
using namespace zv::swf::test;

TEST(SwfEdge, FieldBorderIsOneBlackPixelOnTheGridInsideItsBounds)
{
    // Bounds from (10, 10) to (60, 40) px, at stage scale 1 and 2, and a
    // field standing at a fractional place, which still draws whole pixels.
    struct Case {
        int scale;
        double dx;                    // extra offset of the field, pixels
        int left, top, right, bottom; // device pixels of the border line
    };
    for (const Case& c : {Case{1, 0, 10, 10, 59, 39}, Case{2, 0, 20, 20, 119, 79}, Case{1, 0.3, 10, 10, 59, 39}}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(QColor(0, 0, 200));
        EditTextSpec e;
        e.bounds = QRectF(10 * T, 10 * T, 50 * T, 30 * T);
        e.border = true;
        w.place(1, w.defineEditText(e), at(c.dx, 0));
        w.showFrame();
        const QImage img = render(w.finish(), {100 * c.scale, 100 * c.scale});
        const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
        const std::string name = "scale " + std::to_string(c.scale) + " shift " + std::to_string(c.dx);
        for (auto [x, y] : {std::pair{c.left, midY}, {c.right, midY}, {midX, c.top}, {midX, c.bottom}})
            EXPECT_TRUE(colorNear(img, x, y, Qt::black, 0)) << name << " line at " << x << "," << y;
        for (auto [x, y] : {std::pair{c.left + 1, midY}, {c.right - 1, midY}, {midX, c.top + 1}, {midX, c.bottom - 1}})
            EXPECT_TRUE(colorNear(img, x, y, Qt::white, 0)) << name << " inside at " << x << "," << y;
        for (auto [x, y] : {std::pair{c.left - 1, midY}, {c.right + 1, midY}, {midX, c.top - 1}, {midX, c.bottom + 1}})
            EXPECT_TRUE(colorNear(img, x, y, QColor(0, 0, 200), 0)) << name << " outside at " << x << "," << y;
    }
}

TEST(SwfEdge, AdjacentFillsMeetWithoutASeamOrAHalo)
{
    // A square 20..80 cut along its diagonal into a red and a green half (the
    // shared edge carries both fills), over a blue stage. Along the diagonal
    // no blue shows through; along the outer edges the cover is what one
    // fill alone gives.
    const QColor blue(0, 0, 255);
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(blue);
    ShapeBuilder s;
    const int red = s.addFill(solidFill(Qt::red)), green = s.addFill(solidFill(Qt::green));
    const double a = 20.3 * T, b = 80.3 * T;
    s.select(0, red, 0); // red on the right of a (a,a) -> (b,a) -> (b,b) walk
    s.moveTo({a, a});
    s.lineTo({b, a});
    s.lineTo({b, b});
    s.select(green, red, 0); // the diagonal back: green on its left, red on its right
    s.lineTo({a, a});
    s.select(green, 0, 0); // then round the green half: (a,a) -> (a,b) -> (b,b)
    s.lineTo({a, b});
    s.lineTo({b, b});
    w.place(1, w.defineShape(s));
    w.showFrame();
    const QImage img = render(w.finish());
    for (int i = 22; i < 79; ++i) {
        const QColor c = img.pixelColor(i, i);
        EXPECT_LE(c.blue(), 2) << "diagonal at " << i;
        EXPECT_NEAR(c.red() + c.green(), 255, 3) << "diagonal at " << i;
    }
    // The outer edges: pixel 20 is covered 0.7, pixel 80 0.3, pixel 81 not at all.
    EXPECT_TRUE(colorNear(img, 50, 20, QColor(int(std::lround(255 * 0.7)), 0, int(std::lround(255 * 0.3))), 3));
    EXPECT_TRUE(colorNear(img, 80, 60, QColor(int(std::lround(255 * 0.3)), 0, int(std::lround(255 * 0.7))), 3));
    EXPECT_TRUE(colorNear(img, 81, 60, blue, 0));
    EXPECT_TRUE(colorNear(img, 19, 60, blue, 0));
    EXPECT_TRUE(colorNear(img, 60, 30, Qt::red, 0));
    EXPECT_TRUE(colorNear(img, 30, 60, Qt::green, 0));
}

TEST(SwfEdge, SquaresOnWholePixelsHaveHardEdgesAndMeetWithoutASeam)
{
    // A red square 10..20 and a green one 20..30, two shapes side by side,
    // and a blue one 30..40 drawn at -0.5 inside a clip standing at 30.5; on
    // a white stage drawn at 1, 2 and 2.5 times its size, where every edge
    // falls on a whole device pixel: each column is one colour alone.
    for (double scale : {1.0, 2.0, 2.5}) {
        SwfWriter w = movie100();
        w.place(1, rectShape(w, {10, 10, 10, 20}, Qt::red));
        w.place(2, rectShape(w, {20, 10, 10, 20}, Qt::green));
        TimelineWriter clip;
        clip.place(1, rectShape(w, {-0.5, 0, 10, 20}, Qt::blue));
        clip.showFrame();
        w.place(3, w.defineSprite(clip), at(30.5, 10));
        w.showFrame();
        const int size = int(100 * scale);
        const QImage img = render(w.finish(), {size, size});
        const int y = int(20 * scale);
        auto col = [scale](double px) { return int(std::lround(px * scale)); };
        const std::string name = "scale " + std::to_string(scale);
        struct Column {
            int x;
            QColor c;
        };
        for (const Column& c : {Column{col(10) - 1, Qt::white},
                                {col(10), Qt::red},
                                {col(20) - 1, Qt::red},
                                {col(20), Qt::green},
                                {col(30) - 1, Qt::green},
                                {col(30), Qt::blue},
                                {col(40) - 1, Qt::blue},
                                {col(40), Qt::white}})
            EXPECT_TRUE(colorNear(img, c.x, y, c.c, 0)) << name << " column " << c.x;
        // The top and bottom edges: rows 10 and 29 inside, 9 and 30 outside.
        for (const Column& r : {Column{col(10) - 1, Qt::white}, {col(10), Qt::red}, {col(30) - 1, Qt::red}, {col(30), Qt::white}})
            EXPECT_TRUE(colorNear(img, col(15), r.x, r.c, 0)) << name << " row " << r.x;
    }
}

TEST(SwfEdge, ThinLinesLieOnPixelCentres)
{
    // A triangle outlined with a thin line: an upright side at x = p from
    // y = 5 to y = 45 + (p - 10), a level side along that bottom, and the
    // slanted side back. A line drawn one device pixel wide (a hairline, or
    // a stroke thinner than a pixel, or one pixel wide) puts its level and
    // upright runs on the middle of the nearest pixel row and column (on a
    // tie, the one right of or below the line), so each fills one column and
    // one row whole; the slanted side does not keep it off the grid. A wider
    // line keeps its place: two pixels wide at 10.5 it covers half of
    // column 9, column 10 and half of column 11.
    struct Case {
        double widthTwips, scale, p;
        int column; // the device column of the upright side (its row is the same, 35 further)
    };
    const std::vector<Case> cases = {
        {0, 1, 10, 10},   {0, 1, 10.5, 10},  {0, 1, 10.3, 10},  {0, 1, 10.8, 10}, {0, 1, 11.2, 11},
        {20, 1, 10, 10},  {20, 1, 10.5, 10}, {20, 1, 10.8, 10}, {10, 1, 10, 10},  {10, 1, 11.2, 11},
        {0, 2, 10.3, 20}, {0, 2, 10.8, 21},  {10, 2, 10, 20},
    };
    for (const Case& c : cases) {
        SwfWriter w = movie100();
        ShapeBuilder s;
        s.select(0, 0, s.addLine(lineStyle(c.widthTwips, Qt::black)));
        const double bottom = 45 + (c.p - 10);
        s.moveTo({c.p * T, 5 * T});
        s.lineTo({c.p * T, bottom * T});
        s.lineTo({(c.p + 30) * T, bottom * T});
        s.lineTo({c.p * T, 5 * T});
        w.place(1, w.defineShape(s));
        w.showFrame();
        const int size = int(100 * c.scale);
        const QImage img = render(w.finish(), {size, size});
        const std::string name =
            "width " + std::to_string(c.widthTwips) + " scale " + std::to_string(c.scale) + " at " + std::to_string(c.p);
        const int x = c.column, y = c.column + int(35 * c.scale);
        const int midY = int(30 * c.scale), midX = x + int(15 * c.scale);
        for (int d = -2; d <= 2; ++d) {
            EXPECT_TRUE(colorNear(img, x + d, midY, d == 0 ? Qt::black : Qt::white, 2))
                << name << " upright side, column " << x + d;
            EXPECT_TRUE(colorNear(img, midX, y + d, d == 0 ? Qt::black : Qt::white, 2)) << name << " level side, row " << y + d;
        }
    }
    // Two pixels wide at x = 10.5: not moved.
    SwfWriter w = movie100();
    ShapeBuilder s;
    s.select(0, 0, s.addLine(lineStyle(2 * T, Qt::black, Qt::FlatCap)));
    s.moveTo({10.5 * T, 5 * T});
    s.lineTo({10.5 * T, 45 * T});
    w.place(1, w.defineShape(s));
    w.showFrame();
    const QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 9, 30, QColor(128, 128, 128), 2));
    EXPECT_TRUE(colorNear(img, 10, 30, Qt::black, 2));
    EXPECT_TRUE(colorNear(img, 11, 30, QColor(128, 128, 128), 2));
}

TEST(SwfEdge, ObjectsDrawnAsPicturesStandOnWholePixels)
{
    // A red square 20 px wide at (p, p) on a black stage. Filtered, or
    // cached as a bitmap (with or without an opaque background, alone or
    // inside a clip), it is drawn as a picture of its own that begins on a
    // whole pixel: the square moves to the nearest whole pixel (halfway: the
    // next) and has hard edges; around it only what the filter adds, and the
    // background covers the square's bounds alone. Placed plainly it keeps
    // its place, and its edge pixels are partly red.
    Filter glow;
    glow.kind = Filter::Glow;
    glow.color = QColor(0, 255, 0);
    glow.blurX = glow.blurY = 4;
    glow.strength = 1;
    glow.passes = 1;
    enum Kind { Glow, Cached, Background, ClipBackground };
    struct Case {
        Kind kind;
        double p;
        int scale;
        int edge; // device column and row where the square begins
    };
    const std::vector<Case> cases = {
        {Glow, 10.3, 1, 10},       {Glow, 10.7, 1, 11},       {Glow, 10.5, 1, 11},
        {Glow, 10.3, 2, 21},       {Cached, 10.3, 1, 10},     {Cached, 10.7, 1, 11},
        {Background, 10.3, 1, 10}, {Background, 10.7, 1, 11}, {ClipBackground, 10.3, 1, 10},
    };
    const QColor blue(0, 0, 255);
    for (const Case& c : cases) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::black);
        PlaceOptions o = at(c.p, c.p);
        CacheOptions cache;
        if (c.kind == Glow)
            o.filters = {glow};
        if (c.kind != Glow)
            cache.cacheAsBitmap = 1;
        if (c.kind == Background || c.kind == ClipBackground)
            cache.background = blue;
        int character = rectShape(w, {0, 0, 20, 20}, Qt::red);
        if (c.kind == ClipBackground) {
            TimelineWriter clip;
            clip.place(1, character);
            clip.showFrame();
            character = w.defineSprite(clip);
        }
        w.placeObject3(1, character, o, cache);
        w.showFrame();
        const QImage img = render(w.finish(), {100 * c.scale, 100 * c.scale});
        const std::string name = std::to_string(int(c.kind)) + " at " + std::to_string(c.p) + " scale " + std::to_string(c.scale);
        const int first = c.edge, last = c.edge + 20 * c.scale - 1, mid = (first + last) / 2;
        for (auto [x, y] : {std::pair{first, mid}, {last, mid}, {mid, first}, {mid, last}})
            EXPECT_TRUE(colorNear(img, x, y, Qt::red, 1)) << name << " inside at " << x << "," << y;
        for (auto [x, y] : {std::pair{first - 1, mid}, {last + 1, mid}, {mid, first - 1}, {mid, last + 1}}) {
            EXPECT_EQ(img.pixelColor(x, y).red(), 0) << name << " outside at " << x << "," << y;
            if (c.kind == Glow)
                EXPECT_GT(img.pixelColor(x, y).green(), 40) << name << " glow at " << x << "," << y;
            else
                EXPECT_TRUE(colorNear(img, x, y, Qt::black, 0)) << name << " outside at " << x << "," << y;
        }
    }
    // Placed plainly at 10.3: pixel 10 is 0.7 red, pixel 30 0.3.
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::black);
    w.placeObject3(1, rectShape(w, {0, 0, 20, 20}, Qt::red), at(10.3, 10.3));
    w.showFrame();
    const QImage img = render(w.finish());
    EXPECT_NEAR(img.pixelColor(10, 20).red(), 0.7 * 255, 3);
    EXPECT_NEAR(img.pixelColor(30, 20).red(), 0.3 * 255, 3);
}
