// Pixels at the edges: a field's border on the pixel grid, and fills of one
// shape meeting without a seam of what is below or a halo around them.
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
        double dx;                 // extra offset of the field, pixels
        int left, top, right, bottom;   // device pixels of the border line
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
    s.select(0, red, 0);           // red on the right of a (a,a) -> (b,a) -> (b,b) walk
    s.moveTo({a, a});
    s.lineTo({b, a});
    s.lineTo({b, b});
    s.select(green, red, 0);       // the diagonal back: green on its left, red on its right
    s.lineTo({a, a});
    s.select(green, 0, 0);         // then round the green half: (a,a) -> (a,b) -> (b,b)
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
