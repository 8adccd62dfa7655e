// Rendered frames of writer-made movies, compared with what each movie
// describes (colours at known places).
#include "SwfTestSupport.h"

#include <QPainter>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

QImage checker(QColor a, QColor b, int w = 2, int h = 2)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, (x + y) % 2 ? b : a);
    return img;
}

} // namespace

class ShapeVersions : public ::testing::TestWithParam<int> {};

TEST_P(ShapeVersions, SolidRectangleIsDrawnWhereItStandsAndBackgroundElsewhere)
{
    // Tests built on movie100() expect white wherever nothing is drawn and probe the picture in
    // 100x100 pixels, so a point's pixel coordinate is also its place in the movie.
    SwfWriter w = movie100();
    // The rectangle {20, 30, 40, 20} covers x 20..60 and y 30..50. The probes check a point just
    // inside two opposite corners, (21, 31) and (58, 48), and a point two pixels outside each
    // edge, at x 18 and 62 and at y 28 and 52.
    int id = rectShape(w, {20, 30, 40, 20}, QColor(255, 0, 0), GetParam());
    QImage img = renderOne(w, id);
    EXPECT_TRUE(colorNear(img, 40, 40, Qt::red));
    EXPECT_TRUE(colorNear(img, 21, 31, Qt::red));
    EXPECT_TRUE(colorNear(img, 58, 48, Qt::red));
    EXPECT_TRUE(colorNear(img, 18, 40, Qt::white));
    EXPECT_TRUE(colorNear(img, 62, 40, Qt::white));
    EXPECT_TRUE(colorNear(img, 40, 28, Qt::white));
    EXPECT_TRUE(colorNear(img, 40, 52, Qt::white));
}

// Runs the same body once for each shape version from 1 to 4, passed to rectShape through
// GetParam().
INSTANTIATE_TEST_SUITE_P(DefineShape1To4, ShapeVersions, ::testing::Values(1, 2, 3, 4));

TEST(SwfRender, CompressionsGiveTheSamePicture)
{
    // The same movie is built again for each compression; int(c) is streamed into every failure
    // message so a failure names the compression that broke.
    for (auto c : {SwfWriter::Compression::None, SwfWriter::Compression::Zlib, SwfWriter::Compression::Lzma}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(QColor(0, 0, 255));
        // The green square covers 10..40 on both axes, so (20, 20) is inside it and (70, 70) can
        // only show the blue background.
        w.place(1, rectShape(w, {10, 10, 30, 30}, QColor(0, 200, 0)));
        w.showFrame();
        QByteArray file = w.finish(c);
        auto m = Movie::parse(file);
        ASSERT_TRUE(m->isValid()) << int(c);
        QImage img = Player(m).renderImage({100, 100});
        EXPECT_TRUE(colorNear(img, 20, 20, QColor(0, 200, 0))) << int(c);
        EXPECT_TRUE(colorNear(img, 70, 70, QColor(0, 0, 255))) << int(c);
    }
}

TEST(SwfRender, ShowAllKeepsProportionsCentredWithBackgroundBars)
{
    // A 100x50 movie filled by a green rectangle, shown in 200x200.
    SwfWriter w(QSizeF(100, 50), 10);
    w.setBackground(QColor(0, 0, 255));
    w.place(1, rectShape(w, {0, 0, 100, 50}, Qt::green));
    // This rectangle spans movie y -50..10, so only its band y 0..10 lies inside the movie. At
    // scale 2 with the 50-pixel top bar, that band lands on image y 50..70, which is why red is
    // expected at y 55 and not in the bars.
    w.place(2, rectShape(w, {-50, -50, 300, 60}, Qt::red)); // sticks out of the movie above
    w.showFrame();
    QByteArray file = w.finish();
    QImage img = render(file, {200, 200}, ScaleMode::ShowAll);
    // Scale 2: the movie occupies y 50..150.
    EXPECT_TRUE(colorNear(img, 100, 100, Qt::green));
    EXPECT_TRUE(colorNear(img, 100, 25, QColor(0, 0, 255))); // bar in background colour, no red spill
    EXPECT_TRUE(colorNear(img, 100, 175, QColor(0, 0, 255)));
    EXPECT_TRUE(colorNear(img, 100, 55, Qt::red)); // the part inside the movie shows

    // ExactFit stretches the 100x50 movie to 200x200, scaling x by 2 and y by 4. Image y 190 is
    // movie y 47.5, inside the green rectangle and below the red band.
    QImage fit = render(file, {200, 200}, ScaleMode::ExactFit);
    EXPECT_TRUE(colorNear(fit, 100, 190, Qt::green));
}

TEST(SwfRender, LinearGradientRunsAcrossItsBox)
{
    SwfWriter w = movie100();
    ShapeBuilder s;
    // T turns pixel sizes into the units ShapeBuilder takes, so this box is the whole 100x100
    // movie.
    QRectF box(0, 0, 100 * T, 100 * T);
    // gradientBox maps the gradient onto the box, so stop 0 (red) lies at its left edge and stop 1
    // (blue) at its right edge.
    int f = s.addFill(linearFill({{0, Qt::red}, {1, Qt::blue}}, gradientBox(box)));
    s.rect(box, f);
    QImage img = renderOne(w, w.defineShape(s));
    // The end pixels are close to the stop colours but not exactly on them, hence the tolerance of
    // 12.
    EXPECT_TRUE(colorNear(img, 1, 50, Qt::red, 12));
    EXPECT_TRUE(colorNear(img, 98, 50, Qt::blue, 12));
    // Half-way across, red and blue are mixed about equally, roughly (128, 0, 127).
    EXPECT_TRUE(colorNear(img, 50, 10, QColor(128, 0, 127), 12));
    // Constant along y.
    EXPECT_EQ(img.pixel(30, 5), img.pixel(30, 95));
}

TEST(SwfRender, RadialAndFocalGradients)
{
    for (bool focal : {false, true}) {
        SwfWriter w = movie100();
        ShapeBuilder s;
        QRectF box(0, 0, 100 * T, 100 * T);
        QGradientStops stops{{0, Qt::yellow}, {1, Qt::black}};
        // The focal variant moves the focal point to 0.8 of the radius; the plain radial one keeps
        // it at the centre.
        int f = s.addFill(focal ? focalFill(stops, gradientBox(box), 0.8) : radialFill(stops, gradientBox(box)));
        s.rect(box, f);
        QImage img = renderOne(w, w.defineShape(s));
        if (!focal) {
            EXPECT_TRUE(colorNear(img, 50, 50, Qt::yellow, 12));
            // Pixel centres 69.5 and 30.5 both lie 19.5 from the centre at 50. Equal colours there
            // show the radial gradient is symmetric about the centre.
            EXPECT_TRUE(colorNear(img, 69, 50, img.pixelColor(30, 50), 2)); // symmetric around the centre
        } else {
            // The focal point sits right of centre: the bright spot moves there.
            EXPECT_TRUE(colorNear(img, 90, 50, Qt::yellow, 40));
            // A larger red channel at x 80 than at x 20 shows the bright yellow part has moved to
            // the right.
            EXPECT_GT(qRed(img.pixel(80, 50)), qRed(img.pixel(20, 50)));
        }
        // The corner lies beyond the gradient's radius, so it takes the last stop, black, in both
        // variants.
        EXPECT_TRUE(colorNear(img, 1, 1, Qt::black, 12));
    }
}

TEST(SwfRender, LineStylesDrawWithTheirWidth)
{
    SwfWriter w = movie100();
    ShapeBuilder s;
    // A 10-pixel blue line with flat caps and miter joins; the red style of width 0 is the
    // hairline checked below.
    int thick = s.addLine(lineStyle(10 * T, Qt::blue, Qt::FlatCap, Qt::MiterJoin));
    int thin = s.addLine(lineStyle(0, Qt::red));
    // The thick style is chosen before moveTo, so the edge from x 10 to 90 at y 30 is stroked with
    // it; the thin style is chosen the same way for y 70.
    s.select(0, 0, thick);
    s.moveTo({10 * T, 30 * T});
    s.lineTo({90 * T, 30 * T});
    s.select(0, 0, thin);
    s.moveTo({10 * T, 70 * T});
    s.lineTo({90 * T, 70 * T});
    QImage img = renderOne(w, w.defineShape(s));
    // A 10-pixel line centred on y 30 covers y 25..35, so rows 26, 30 and 33 are blue and row 38
    // is not.
    EXPECT_TRUE(colorNear(img, 50, 30, Qt::blue));
    EXPECT_TRUE(colorNear(img, 50, 26, Qt::blue));
    EXPECT_TRUE(colorNear(img, 50, 33, Qt::blue));
    EXPECT_TRUE(colorNear(img, 50, 38, Qt::white));
    // The line starts at x 10. A square or round cap would reach back 5 pixels to x 5 and cover x
    // 6; a flat cap leaves it white.
    EXPECT_TRUE(colorNear(img, 6, 30, Qt::white)); // flat cap: nothing before the start
    // A hairline is still one pixel wide.
    EXPECT_GT(qRed(img.pixel(50, 70)) - qGreen(img.pixel(50, 70)) + qRed(img.pixel(50, 69)) - qGreen(img.pixel(50, 69)), 100);
    EXPECT_TRUE(colorNear(img, 50, 74, Qt::white));
}

TEST(SwfRender, HolesAndOverlapsFollowTheEdgeSides)
{
    // A square with a square hole: fill1 on the outer (clockwise) contour,
    // the inner contour runs the other way round with the same fill on its
    // left.
    SwfWriter w = movie100();
    ShapeBuilder s;
    int f = s.addFill(solidFill(Qt::black));
    // The outer square covers 10..90 and the inner one 30..70, both with fill f.
    s.polygon(QPolygonF(QRectF(10 * T, 10 * T, 80 * T, 80 * T)), f);
    s.polygon(QPolygonF(QRectF(30 * T, 30 * T, 40 * T, 40 * T)), f);
    QImage img = renderOne(w, w.defineShape(s));
    // (20, 20) lies in the ring between the two contours, and (50, 50) lies in the hole, which
    // must stay background.
    EXPECT_TRUE(colorNear(img, 20, 20, Qt::black));
    EXPECT_TRUE(colorNear(img, 50, 50, Qt::white));
}

TEST(SwfRender, NewStylesDrawALayerOnTop)
{
    SwfWriter w = movie100();
    ShapeBuilder s;
    int a = s.addFill(solidFill(Qt::red));
    s.rect({0, 0, 60 * T, 60 * T}, a);
    // newStyles starts a new style list, so b is an index into that new list. The green square
    // (40..100) overlaps the red one (0..60) in 40..60, and (50, 50) must show the later layer.
    s.newStyles();
    int b = s.addFill(solidFill(Qt::green));
    s.rect({40 * T, 40 * T, 60 * T, 60 * T}, b);
    QImage img = renderOne(w, w.defineShape(s));
    EXPECT_TRUE(colorNear(img, 20, 20, Qt::red));
    EXPECT_TRUE(colorNear(img, 50, 50, Qt::green));
    EXPECT_TRUE(colorNear(img, 80, 80, Qt::green));
}

TEST(SwfRender, CurvesBulgeTowardsTheirControlPoint)
{
    SwfWriter w = movie100();
    ShapeBuilder s;
    int f = s.addFill(solidFill(Qt::black));
    // An ellipse centred at (50, 50) with radii 40 and 20 spans x 10..90 and y 30..70.
    s.ellipse({50 * T, 50 * T}, 40 * T, 20 * T, f);
    QImage img = renderOne(w, w.defineShape(s));
    EXPECT_TRUE(colorNear(img, 50, 50, Qt::black));
    EXPECT_TRUE(colorNear(img, 85, 50, Qt::black));
    EXPECT_TRUE(colorNear(img, 50, 33, Qt::black));
    EXPECT_TRUE(colorNear(img, 50, 25, Qt::white));
    // (85, 35) lies inside the bounding box but outside the curve: (35/40)² + (15/20)² ≈ 0.77 +
    // 0.56 = 1.33 > 1. A white pixel there shows the edges bulge as curves and are not drawn as
    // box corners.
    EXPECT_TRUE(colorNear(img, 85, 35, Qt::white));
}

// One bitmap tag variant. name becomes the test suffix, define adds the bitmap to the writer and
// returns its character id, and tolerance is the colour distance allowed at the probes.
struct BitmapCase {
    const char* name;
    std::function<int(SwfWriter&, const QImage&)> define;
    int tolerance;
    double scale = 10; // screen pixels per bitmap pixel
};

class BitmapFormats : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapFormats, BitmapFillShowsThePixels)
{
    // A 4x4 image, left half red, right half blue, shown at 10x.
    QImage img(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixelColor(x, y, x < 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    SwfWriter w = movie100();
    // Each case returns the id of the bitmap it defined, which the fill below refers to.
    int bmp = GetParam().define(w, img);
    ShapeBuilder s;
    Matrix m;
    // The fill matrix scales by scale·T. For the 4x4 lossless images at 10 this gives 40 px; the
    // JPEG cases pass an image already scaled to 40x40 with scale 1, which also gives 40 px.
    m.a = m.d = float(GetParam().scale * T);
    int f = s.addFill(bitmapFill(std::uint16_t(bmp), m, true));
    // The 40x40 filled square matches the bitmap's size on screen, so x 0..20 shows the red half
    // and x 20..40 the blue half.
    s.rect({0, 0, 40 * T, 40 * T}, f);
    QImage out = renderOne(w, w.defineShape(s));
    int tol = GetParam().tolerance;
    EXPECT_TRUE(colorNear(out, 5, 20, Qt::red, tol));
    EXPECT_TRUE(colorNear(out, 35, 20, Qt::blue, tol));
    // (60, 20) lies outside the filled square, so it stays background however the bitmap was
    // coded.
    EXPECT_TRUE(colorNear(out, 60, 20, Qt::white));
}

// The JPEG-coded cases upscale to 40x40, draw at one screen pixel per bitmap pixel and allow a
// tolerance of 40 for lossy coding; Lossless4 allows 8 and the rest 2. The last lambda names each
// instance after BitmapCase::name.
INSTANTIATE_TEST_SUITE_P(
    AllBitmapTags, BitmapFormats,
    ::testing::Values(
        BitmapCase{"Lossless5", [](SwfWriter& w, const QImage& i) { return w.defineBitsLossless(i, 5, false); }, 2},
        BitmapCase{"Lossless4", [](SwfWriter& w, const QImage& i) { return w.defineBitsLossless(i, 4, false); }, 8},
        BitmapCase{"Lossless3", [](SwfWriter& w, const QImage& i) { return w.defineBitsLossless(i, 3, false); }, 2},
        BitmapCase{"Lossless2_5", [](SwfWriter& w, const QImage& i) { return w.defineBitsLossless(i, 5, true); }, 2},
        BitmapCase{"Lossless2_3", [](SwfWriter& w, const QImage& i) { return w.defineBitsLossless(i, 3, true); }, 2},
        BitmapCase{"Jpeg2", [](SwfWriter& w, const QImage& i) { return w.defineBitsJpeg2(i.scaled(40, 40)); }, 40, 1},
        BitmapCase{"Png", [](SwfWriter& w, const QImage& i) { return w.defineBitsJpeg2(i, "PNG"); }, 2},
        BitmapCase{"Jpeg3", [](SwfWriter& w, const QImage& i) { return w.defineBitsJpeg3(i.scaled(40, 40)); }, 40, 1},
        BitmapCase{"Jpeg4", [](SwfWriter& w, const QImage& i) { return w.defineBitsJpeg3(i.scaled(40, 40), true); }, 40, 1},
        BitmapCase{"DefineBitsWithTables", [](SwfWriter& w, const QImage& i) { return w.defineBits(i.scaled(40, 40)); }, 40, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwfRender, AlphaOfLossless2AndJpeg3IsKept)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    // Every pixel starts as red with alpha 0; the loop below makes the left two columns opaque
    // red.
    img.fill(QColor(255, 0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            img.setPixelColor(x, y, QColor(255, 0, 0));
    for (int jpeg = 0; jpeg < 2; ++jpeg) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::green);
        // jpeg 0 uses the lossless tag with alpha (the true flag); jpeg 1 uses the JPEG-with-alpha
        // tag on a 40x40 copy.
        int bmp = jpeg ? w.defineBitsJpeg3(img.scaled(40, 40)) : w.defineBitsLossless(img, 5, true);
        ShapeBuilder s;
        Matrix m;
        // Scale 1 suits the 40x40 JPEG copy and 10 suits the 4x4 original, so both cover 40 px.
        m.a = m.d = float((jpeg ? 1 : 10) * T);
        s.rect({0, 0, 40 * T, 40 * T}, s.addFill(bitmapFill(std::uint16_t(bmp), m, true)));
        QImage out = renderOne(w, w.defineShape(s));
        EXPECT_TRUE(colorNear(out, 5, 20, Qt::red, 40)) << jpeg;
        // Green here proves the transparent half lets the background through instead of being
        // drawn as opaque red or black.
        EXPECT_TRUE(colorNear(out, 35, 20, Qt::green, 40)) << jpeg; // transparent: background shows
    }
}

TEST(SwfRender, RepeatingBitmapTilesAndClippedBitmapStretchesItsEdges)
{
    // In the 2x2 checker, black sits at (0, 0) and (1, 1) and white at (1, 0) and (0, 1).
    QImage img = checker(Qt::black, Qt::white); // 2x2
    for (bool clipped : {false, true}) {
        SwfWriter w(QSizeF(100, 100), 10);
        w.setBackground(Qt::red);
        int bmp = w.defineBitsLossless(img, 5, false);
        ShapeBuilder s;
        Matrix m;
        m.a = m.d = float(10 * T); // each bitmap pixel 10x10
        // clipped is passed as the bitmap fill's flag; the 100x100 rectangle is much larger than
        // the 20x20 bitmap, so the area beyond the bitmap shows how the fill treats its outside.
        s.rect({0, 0, 100 * T, 100 * T}, s.addFill(bitmapFill(std::uint16_t(bmp), m, clipped)));
        QImage out = renderOne(w, w.defineShape(s));
        EXPECT_TRUE(colorNear(out, 5, 5, Qt::black));
        EXPECT_TRUE(colorNear(out, 15, 5, Qt::white));
        if (!clipped) {
            // x 25 falls in bitmap column 2, which repeats column 0 (black); (35, 15) is column 3,
            // row 1, which repeats (1, 1), also black.
            EXPECT_TRUE(colorNear(out, 25, 5, Qt::black)); // the pattern repeats
            EXPECT_TRUE(colorNear(out, 35, 15, Qt::black));
        } else {
            // Clipped, everything past 20 px takes the nearest edge pixel: (55, 5) takes column 1,
            // row 0 (white); (5, 55) takes column 0, row 1 (white); (55, 55) takes the corner (1,
            // 1) (black).
            EXPECT_TRUE(colorNear(out, 55, 5, Qt::white));  // right column extended
            EXPECT_TRUE(colorNear(out, 5, 55, Qt::white));  // bottom row extended
            EXPECT_TRUE(colorNear(out, 55, 55, Qt::black)); // corner pixel
        }
    }
}

TEST(SwfRender, PlacementMatrixAndColourTransformApply)
{
    SwfWriter w = movie100();
    int id = rectShape(w, {0, 0, 10, 10}, QColor(200, 100, 0));
    PlaceOptions o;
    Matrix m = translate(50, 20);
    // Translation (50, 20) with a and d set to 2 makes the 10x10 square cover x 50..70 and y
    // 20..40, so (60, 30) lies inside it.
    m.a = m.d = 2;
    o.matrix = m;
    ColorTransform cx;
    // rm 0.5 halves red from 200 to 100, and ba 255 adds 255 to blue, which was 0. Green is
    // untouched, which gives the expected (100, 100, 255).
    cx.rm = 0.5f;
    cx.ba = 255;
    o.cxform = cx;
    w.place(1, id, o);
    // The second copy uses PlaceObject1 at depth 2 with no colour transform; it covers x 10..20
    // and y 70..80 in the shape's own colour.
    w.placeObject1(2, id, translate(10, 70));
    w.showFrame();
    QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 60, 30, QColor(100, 100, 255))); // moved, doubled, recoloured
    // (5, 5) is where the shape would stand without a matrix; white there proves the translation
    // was applied.
    EXPECT_TRUE(colorNear(img, 5, 5, Qt::white));
    EXPECT_TRUE(colorNear(img, 15, 75, QColor(200, 100, 0)));
}

TEST(SwfRender, AlphaColourTransformBlendsWithBelow)
{
    SwfWriter w = movie100();
    w.place(1, rectShape(w, {0, 0, 100, 100}, Qt::black));
    PlaceOptions o;
    ColorTransform cx;
    // am 0.5 halves the alpha of the white square, so over black it blends to about 128 grey;
    // tolerance 4 absorbs rounding.
    cx.am = 0.5f;
    o.cxform = cx;
    w.place(2, rectShape(w, {0, 0, 100, 100}, Qt::white), o);
    w.showFrame();
    QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 50, 50, QColor(128, 128, 128), 4));
}

TEST(SwfRender, DepthOrderAndClipMask)
{
    SwfWriter w = movie100();
    int mask = rectShape(w, {0, 0, 50, 100}, Qt::black);
    int blue = rectShape(w, {0, 0, 100, 100}, Qt::blue);
    int red = rectShape(w, {20, 20, 60, 60}, Qt::red);
    PlaceOptions m;
    // clipDepth 2 makes the mask at depth 1 clip the depths above it up to 2, so it cuts blue but
    // not red at depth 3.
    m.clipDepth = 2;
    w.place(1, mask, m); // masks depth 2 only
    w.place(2, blue);
    w.place(3, red);
    w.showFrame();
    QImage img = render(w.finish());
    EXPECT_TRUE(colorNear(img, 10, 10, Qt::blue));
    // Blue exists only inside the mask's x 0..50 band, and the black mask shape itself is never
    // painted.
    EXPECT_TRUE(colorNear(img, 90, 10, Qt::white)); // blue cut by the mask, mask itself not drawn
    EXPECT_TRUE(colorNear(img, 70, 50, Qt::red));   // above the masked range: drawn whole
    // (30, 50) lies inside both the mask and the red square; red wins because depth 3 draws above
    // the clipped blue.
    EXPECT_TRUE(colorNear(img, 30, 50, Qt::red));
}

TEST(SwfRender, SpriteDrawsItsOwnListUnderItsMatrix)
{
    SwfWriter w = movie100();
    int id = rectShape(w, {0, 0, 10, 10}, Qt::magenta);
    TimelineWriter sprite;
    // Inside the sprite, the shape stands at (5, 5); the sprite is then placed at (40, 40), so the
    // square covers 45..55.
    sprite.place(1, id, at(5, 5));
    sprite.showFrame();
    int sp = w.defineSprite(sprite);
    QImage img = renderOne(w, sp, at(40, 40));
    EXPECT_TRUE(colorNear(img, 50, 50, Qt::magenta));
    // (42, 42) is inside the sprite's offset but before the shape starts at 45, so it stays white.
    EXPECT_TRUE(colorNear(img, 42, 42, Qt::white));
}

TEST(SwfRender, ButtonShowsItsUpStateOnly)
{
    SwfWriter w = movie100();
    int up = rectShape(w, {0, 0, 20, 20}, Qt::green);
    int over = rectShape(w, {0, 0, 20, 20}, Qt::red);
    int hit = rectShape(w, {0, 0, 100, 100}, Qt::black);
    // Each record is {state flags, character, depth, matrix, ...}. Green carries flag 1, red
    // carries flags 2|4, and the black 100x100 shape carries flag 8. Green at (20, 20) and white
    // at (60, 60) show that only the flag-1 record is drawn and the big black shape is not.
    int b = w.defineButton2({{1, up, 2, translate(10, 10), {}, {}, {}},
                             {2 | 4, over, 3, translate(10, 10), {}, {}, {}},
                             {8, hit, 1, {}, {}, {}, {}}});
    QImage img = renderOne(w, b);
    EXPECT_TRUE(colorNear(img, 20, 20, Qt::green));
    EXPECT_TRUE(colorNear(img, 60, 60, Qt::white));
}

class FontVersions : public ::testing::TestWithParam<int> {};

TEST_P(FontVersions, StaticTextIsDrawnFromGlyphOutlines)
{
    const int version = GetParam();
    // Version 3 fonts are given a 20480-unit EM and versions 1 and 2 a 1024-unit EM, so the glyphs
    // below are built at the matching size.
    const double em = version == 3 ? 20480 : 1024;
    // Glyph 0: a full square of the EM (above the baseline); glyph 1: a thin bar.
    GlyphSpec square{u'A', {}}, bar{u'B', {}};
    // The square spans y -em..0, which puts it wholly above the baseline, one EM wide; the bar is
    // an eighth of an EM wide.
    square.shape.rect({0, -em, em, em}, 1);
    bar.shape.rect({0, -em, em / 8, em}, 1);
    SwfWriter w = movie100();
    int font = w.defineFont("Blocks", {square, bar}, version);
    TextRun run;
    run.font = font;
    run.height = 20 * T; // 20 px glyphs
    run.color = QColor(0, 0, 200);
    run.x = 0;
    run.y = 20 * T;
    // With a 20 px height, one EM is 20 px. Advances of 30, 20 and 20 px put the glyphs at text x
    // 0, 30 and 50. Placed at (5, 10) with the baseline at y 20, they land at x 5, 35 and 55 over
    // y 10..30, and the bar is 20/8 = 2.5 px wide.
    run.glyphs = {{0, int(30 * T)}, {1, int(20 * T)}, {0, int(20 * T)}};
    int text = w.defineText(QRect(0, 0, int(100 * T), int(30 * T)), {}, {run}, version != 1);
    QImage img = renderOne(w, text, at(5, 10));
    EXPECT_TRUE(colorNear(img, 15, 20, QColor(0, 0, 200))); // first square: x 5..25, y 10..30
    EXPECT_TRUE(colorNear(img, 30, 20, Qt::white));         // gap after the advance
    EXPECT_TRUE(colorNear(img, 36, 20, QColor(0, 0, 200))); // the bar at x 35..37.5
    EXPECT_TRUE(colorNear(img, 45, 20, Qt::white));
    EXPECT_TRUE(colorNear(img, 65, 20, QColor(0, 0, 200))); // last square at x 55..75
    EXPECT_TRUE(colorNear(img, 15, 35, Qt::white));         // nothing below the baseline
}

INSTANTIATE_TEST_SUITE_P(DefineFont1To3, FontVersions, ::testing::Values(1, 2, 3));

TEST(SwfRender, EditTextShowsItsTextInsideItsBounds)
{
    SwfWriter w = movie100();
    EditTextSpec e;
    e.bounds = QRectF(10 * T, 10 * T, 80 * T, 30 * T);
    e.text = "<p>WWW</p>";
    e.html = true;
    e.fontClass = "_sans";
    e.height = 20 * T;
    e.color = Qt::black;
    int id = w.defineEditText(e);
    QImage img = renderOne(w, id);
    // Counts dark pixels inside the edit text's bounds (x 10..90, y 10..40) and outside them; some
    // text must be drawn and nothing may spill out.
    int dark = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool isDark = qGray(img.pixel(x, y)) < 128;
            bool inside = x >= 10 && x < 90 && y >= 10 && y < 40;
            dark += isDark && inside;
            outside += isDark && !inside;
        }
    EXPECT_GT(dark, 30);
    EXPECT_EQ(outside, 0);
}

TEST(SwfRender, MorphShapeIsDrawnAtThePlacedRatio)
{
    for (int version : {1, 2}) {
        ShapeBuilder a, b;
        // The start shape is a red square at 0..20 and the end shape a blue square at 80..100, so
        // any frame's ratio can be read from the square's position and colour.
        a.rect({0, 0, 20 * T, 20 * T}, a.addFill(solidFill(Qt::red)));
        b.rect({80 * T, 80 * T, 20 * T, 20 * T}, b.addFill(solidFill(Qt::blue)));
        SwfWriter w = movie100();
        int morph = w.defineMorphShape(a, b, version);
        PlaceOptions o;
        // Frames 0, 1 and 2 carry ratios 0, 32768 and 65535; modify changes only the ratio of the
        // object already at depth 1.
        o.ratio = 0;
        w.place(1, morph, o);
        w.showFrame();
        o.ratio = 32768;
        w.modify(1, o);
        w.showFrame();
        o.ratio = 65535;
        w.modify(1, o);
        w.showFrame();
        Player p(Movie::parse(w.finish()));
        QImage f0 = p.renderImage({100, 100});
        EXPECT_TRUE(colorNear(f0, 10, 10, Qt::red)) << version;
        EXPECT_TRUE(colorNear(f0, 90, 90, Qt::white)) << version;
        p.gotoFrame(1);
        QImage f1 = p.renderImage({100, 100});
        // At about half ratio, the square sits at 40..60 and its colour lies half-way between red
        // and blue.
        EXPECT_TRUE(colorNear(f1, 50, 50, QColor(128, 0, 127), 4)) << version;
        EXPECT_TRUE(colorNear(f1, 10, 10, Qt::white)) << version;
        p.gotoFrame(2);
        QImage f2 = p.renderImage({100, 100});
        EXPECT_TRUE(colorNear(f2, 90, 90, Qt::blue)) << version;
        EXPECT_TRUE(colorNear(f2, 50, 50, Qt::white)) << version;
    }
}

TEST(SwfRender, PlaceObject3AndReplaceKeepTheMatrix)
{
    SwfWriter w = movie100();
    int red = rectShape(w, {0, 0, 10, 10}, Qt::red);
    int blue = rectShape(w, {0, 0, 10, 10}, Qt::blue);
    w.placeObject3(1, red, at(30, 30));
    w.showFrame();
    // replace swaps the character at depth 1 without a new matrix; blue at (35, 35) shows the
    // matrix from placeObject3 was kept.
    w.replace(1, blue);
    w.showFrame();
    Player p(Movie::parse(w.finish()));
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 35, 35, Qt::red));
    p.gotoFrame(1);
    EXPECT_TRUE(colorNear(p.renderImage({100, 100}), 35, 35, Qt::blue));
}

TEST(SwfRender, OneShapeAtSeveralPlacesAndScalesIsDrawnRightEveryTime)
{
    // The paths of a shape are kept per scale: copies at the same scale share
    // them wherever they stand, another scale gets its own, and drawing again
    // from the kept paths gives the same picture.
    SwfWriter w = movie100();
    ShapeBuilder s;
    // A 10x10 red square with a 2 px blue outline centred on its edges.
    s.rect({0, 0, 10 * T, 10 * T}, s.addFill(solidFill(Qt::red)), s.addLine(lineStyle(2 * T, Qt::blue)));
    int id = w.defineShape(s);
    w.place(1, id, at(10, 10));
    w.place(2, id, at(60, 10));
    PlaceOptions big = at(20, 50);
    // Scale 3 from (20, 50) makes a 30 px square covering x 20..50 and y 50..80, with an outline 6
    // px wide.
    big.matrix->a = big.matrix->d = 3;
    w.place(3, id, big);
    w.showFrame();
    auto movie = Movie::parse(w.finish());
    Player p(movie);
    const QImage first = p.renderImage({100, 100});
    const QImage again = p.renderImage({100, 100});
    // Rendering twice must give identical pictures, so drawing from kept paths matches drawing
    // from scratch.
    EXPECT_EQ(first, again);
    for (int x : {15, 65})
        EXPECT_TRUE(colorNear(first, x, 15, Qt::red)) << x;
    EXPECT_TRUE(colorNear(first, 10, 15, Qt::blue)) << "outline of the first copy";
    EXPECT_TRUE(colorNear(first, 60, 15, Qt::blue)) << "outline of the second copy";
    EXPECT_TRUE(colorNear(first, 35, 65, Qt::red));
    // The big copy's outline is three times as wide: 6 px around x = 20.
    EXPECT_TRUE(colorNear(first, 18, 65, Qt::blue));
    EXPECT_TRUE(colorNear(first, 22, 65, Qt::blue));
    EXPECT_TRUE(colorNear(first, 16, 65, Qt::white));
    // The kept paths of each scale are there to be reused.
    auto* shape = static_cast<const ShapeChar*>(movie->character(std::uint16_t(id)));
    // The transform from movie units to the 100x100 image, the same one used for rendering.
    const QTransform stage = Player::stageTransform(movie->frameRect(), QRectF(0, 0, 100, 100), ScaleMode::ShowAll);
    // linear multiplies a pure scale by the stage transform and then drops the translation. That
    // keeps only the parts a shape's kept paths are looked up by, because copies at different
    // places share paths.
    auto linear = [&](double scale) {
        const QTransform t = Matrix{float(scale), 0, 0, float(scale), 0, 0}.toTransform() * stage;
        return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    };
    // Scales 1 and 3 were drawn and so have kept paths. No copy is at scale 2, so none exist for
    // it.
    EXPECT_NE(shape->cachedPaths(linear(1)), nullptr);
    EXPECT_NE(shape->cachedPaths(linear(3)), nullptr);
    EXPECT_EQ(shape->cachedPaths(linear(2)), nullptr);
}
