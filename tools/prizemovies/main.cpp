// make_prize_movies OUTDIR
// Writes the program's own prize movies (stars, confetti, balloons) with the
// SWF writer. Deterministic: the same program writes the same files.
#include "swfwriter/SwfWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <random>

using namespace zv::swf;

namespace {

constexpr double T = 20;           // twips per pixel
constexpr double W = 480, H = 360; // movie size, pixels
constexpr int Fps = 24;
constexpr int Frames = 96; // four seconds, then the loop

// One fixed-seed generator feeds every random draw, and the movies are built in sequence: stars,
// then confetti, then balloons. Adding, removing or reordering any uniform() or anyColour() call
// therefore changes every later movie, not just the one being edited.
std::mt19937 rng(20240611);
// Each call builds a fresh real distribution over [a, b) and takes a single value from the shared
// generator.
double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

const QColor palette[] = {QColor(255, 64, 64),  QColor(255, 176, 0),  QColor(255, 235, 59),  QColor(76, 217, 100),
                          QColor(64, 156, 255), QColor(175, 82, 222), QColor(255, 105, 180), QColor(0, 210, 211)};
// Picks one of the eight palette entries. The upper bound 7 must follow the palette's size if
// colours are added.
QColor anyColour() { return palette[std::uniform_int_distribution<int>(0, 7)(rng)]; }

// Converts pixel coordinates to a twip matrix. Qt applies the later operations to points first, so
// the shape is scaled about its own origin, then rotated, then moved. For example, place(240, 180,
// 2) puts the origin at (4800, 3600) twips with the shape doubled. scaleY multiplies only the
// vertical scale; confetti uses it to flatten a piece as it flips.
Matrix place(double xPx, double yPx, double scale = 1, double degrees = 0, double scaleY = 1)
{
    QTransform t;
    t.translate(xPx * T, yPx * T);
    t.rotate(degrees);
    t.scale(scale, scale * scaleY);
    return Matrix::fromTransform(t);
}

// With the red, green and blue multipliers at zero and the colour as the additive terms, every
// pixel's RGB becomes c's, whatever the shape's own colours were. Alpha is left untouched here.
ColorTransform tint(const QColor& c)
{
    ColorTransform cx;
    cx.rm = cx.gm = cx.bm = 0;
    cx.ra = float(c.red());
    cx.ga = float(c.green());
    cx.ba = float(c.blue());
    return cx;
}

// Returns 2 × points vertices that alternate between outer and inner radius, starting straight up
// and stepping π / points. With 5 points that is 10 vertices 36° apart, centred on the origin in
// whatever unit the radii use.
QPolygonF starPoints(double outer, double inner, int points = 5)
{
    QPolygonF p;
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -M_PI / 2 + M_PI * i / points;
        p << QPointF(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// A movie of the prize size whose backdrop (returned in `backdrop`, not yet
// placed) is a vertical gradient from `top` to `bottom`.
SwfWriter stage(const QColor& top, const QColor& bottom, int& backdrop)
{
    // The background colour is set to the bottom gradient colour, so the frame around the backdrop
    // matches its lower edge.
    SwfWriter w(QSizeF(W, H), Fps);
    w.setBackground(bottom);
    ShapeBuilder s;
    QRectF r(0, 0, W * T, H * T);
    // The backdrop covers the whole movie in twips, 9600 × 7200, filled by a two-stop linear
    // gradient whose box is turned 90°, so the colour runs from top to bottom.
    s.rect(r, s.addFill(linearFill({{0, top}, {1, bottom}}, gradientBox(r, 90))));
    backdrop = w.defineShape(s);
    return w;
}

// Frame 0 places the object at `depth`; later frames move it.
void animate(SwfWriter& w, int frame, int depth, int character, const PlaceOptions& o)
{
    // Each depth is placed only on frame 0 and only moved afterwards, so the character cannot
    // change after the first frame.
    if (frame == 0)
        w.place(depth, character, o);
    else
        w.modify(depth, o);
}

bool save(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A short write counts as a failure just like a failed open. The byte count is printed only
    // when the whole buffer was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "make_prize_movies: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(data.size()));
    return true;
}

// Stars that spin, pulse and twinkle on a night sky, around a glowing big star.
QByteArray stars()
{
    int sky = 0;
    SwfWriter w = stage(QColor(10, 10, 50), QColor(60, 30, 120), sky);

    ShapeBuilder glow;
    QRectF g(-120 * T, -120 * T, 240 * T, 240 * T);
    // A radial gradient from warm yellow to fully transparent, 120 px in radius, so the glow fades
    // out at its edge.
    glow.ellipse({0, 0}, 120 * T, 120 * T,
                 glow.addFill(radialFill({{0, QColor(255, 240, 150, 220)}, {1, QColor(255, 200, 0, 0)}}, gradientBox(g))));
    int glowId = w.defineShape(glow);

    // A white star with a golden rim, tinted per instance.
    ShapeBuilder star;
    int fill =
        star.addFill(radialFill({{0, Qt::white}, {1, QColor(230, 230, 230)}}, gradientBox({-30 * T, -30 * T, 60 * T, 60 * T})));
    int rim = star.addLine(lineStyle(2 * T, QColor(255, 255, 255, 200), Qt::RoundCap, Qt::MiterJoin));
    star.polygon(starPoints(30 * T, 12 * T), fill, rim);
    int starId = w.defineShape(star);

    // The big star morphs between a sharp and a round shape.
    ShapeBuilder sharp, round;
    sharp.polygon(starPoints(80 * T, 30 * T), sharp.addFill(solidFill(QColor(255, 215, 0))));
    round.polygon(starPoints(70 * T, 50 * T), round.addFill(solidFill(QColor(255, 140, 0))));
    // Morph ratio 0 gives the sharp gold star with radii 80/30; 65535 gives the rounder orange one
    // with radii 70/50.
    int bigId = w.defineMorphShape(sharp, round);

    // A twinkling dot: a sprite that fades in and out on its own timeline.
    ShapeBuilder dot;
    dot.ellipse({0, 0}, 3 * T, 3 * T, dot.addFill(solidFill(Qt::white)));
    int dotId = w.defineShape(dot);
    TimelineWriter twinkle;
    twinkle.place(1, dotId);
    for (int f = 0; f < 16; ++f) {
        ColorTransform cx;
        // The alpha multiplier runs 0.2 + 0.8·|sin(πf/16)|: 0.2 at f = 0, 1.0 at f = 8, and back
        // towards 0.2 at f = 15. The dot's 16-frame cycle therefore has no jump when it repeats.
        cx.am = float(0.2 + 0.8 * std::abs(std::sin(M_PI * f / 16)));
        PlaceOptions o;
        o.cxform = cx;
        twinkle.modify(1, o);
        twinkle.showFrame();
    }
    int twinkleId = w.defineSprite(twinkle);

    // Depth plan: sky at 1, the 30 twinkles at 2–31, the glow at 40, the big star at 41, and the
    // spinners from 50. A higher depth is drawn above a lower one.
    w.place(1, sky);
    for (int i = 0; i < 30; ++i) {
        PlaceOptions o;
        o.matrix = place(uniform(0, W), uniform(0, H), uniform(0.6, 1.4));
        // Twinkles are placed once and never modified, so they stay still and only their own
        // timeline animates them.
        w.place(2 + i, twinkleId, o);
    }
    w.place(40, glowId, PlaceOptions{place(W / 2, H / 2), {}, {}, {}, {}, {}, {}});
    // The big star is placed with an explicit std::uint16_t(0) so it starts at the sharp end of
    // the morph.
    w.place(41, bigId, PlaceOptions{place(W / 2, H / 2), {}, std::uint16_t(0), {}, {}, {}, {}});

    struct Spinner {
        double x, y, r, speed, scale, phase;
        QColor c;
    };
    std::vector<Spinner> spinners;
    // speed is either −7.5° per frame, two backward turns per loop, or 3.75° per frame, one
    // forward turn. Whole turns make frame 96 line up with frame 0.
    for (int i = 0; i < 14; ++i)
        spinners.push_back({uniform(30, W - 30), uniform(30, H - 30), uniform(0, 360),
                            uniform(-1, 1) < 0 ? -360.0 / Frames * 2 : 360.0 / Frames, uniform(0.4, 1.0), uniform(0, 2 * M_PI),
                            anyColour()});
    for (int f = 0; f < Frames; ++f) {
        double t = double(f) / Frames;
        for (std::size_t i = 0; i < spinners.size(); ++i) {
            const Spinner& s = spinners[i];
            // The pulse runs two cycles per loop and the orbit one, both offset by phase. Every
            // term is periodic in t, so the last frame flows into the first.
            double pulse = 1 + 0.25 * std::sin(2 * M_PI * 2 * t + s.phase);
            double orbit = 12 * std::sin(2 * M_PI * t + s.phase);
            PlaceOptions o;
            o.matrix = place(s.x + orbit, s.y + orbit / 2, s.scale * pulse, s.r + s.speed * f);
            if (f == 0) {
                // Tinted, with some of the white core left shining through.
                ColorTransform keepWhiteCore = tint(s.c);
                // Keeps 40% of the shape's own colour and adds 60% of the tint. A white pixel of
                // the star, with red (255, 64, 64), becomes 102 + 153 = 255, then 102 + 38.4 ≈ 140
                // and 140: a pale red.
                keepWhiteCore.rm = keepWhiteCore.gm = keepWhiteCore.bm = 0.4f;
                keepWhiteCore.ra *= 0.6f;
                keepWhiteCore.ga *= 0.6f;
                keepWhiteCore.ba *= 0.6f;
                o.cxform = keepWhiteCore;
                w.place(50 + int(i), starId, o);
            } else {
                w.modify(50 + int(i), o);
            }
        }
        PlaceOptions big;
        big.matrix = place(W / 2, H / 2, 1 + 0.1 * std::sin(2 * M_PI * 2 * t), 360.0 * t);
        // The ratio follows 0.5 − 0.5·cos(4πt): 0 at t = 0, 65535 at t = 0.25, and 0 again at t =
        // 0.5. The star morphs sharp → round → sharp twice per loop.
        big.ratio = std::uint16_t(std::lround(65535 * (0.5 - 0.5 * std::cos(2 * M_PI * 2 * t))));
        w.modify(41, big);
        PlaceOptions gl;
        // The glow pulses four times per loop, up to ±20% in size.
        gl.matrix = place(W / 2, H / 2, 1 + 0.2 * std::sin(2 * M_PI * 4 * t));
        w.modify(40, gl);
        w.showFrame();
    }
    return w.finish(SwfWriter::Compression::Zlib);
}

// Paper confetti in every colour, fluttering down over a light background.
QByteArray confetti()
{
    int bg = 0;
    SwfWriter w = stage(QColor(255, 253, 245), QColor(255, 230, 200), bg);
    std::vector<int> pieces;
    // Each palette colour gives two shapes, a gradient rectangle and a solid disc, pushed in that
    // order. The result is 16 ids alternating rectangle and disc.
    for (const QColor& c : palette) {
        ShapeBuilder s;
        int f = s.addFill(linearFill({{0, c.lighter(130)}, {1, c.darker(115)}}, gradientBox({-6 * T, -4 * T, 12 * T, 8 * T})));
        s.rect({-6 * T, -4 * T, 12 * T, 8 * T}, f);
        pieces.push_back(w.defineShape(s));
        ShapeBuilder r;
        r.ellipse({0, 0}, 5 * T, 5 * T, r.addFill(solidFill(c)));
        pieces.push_back(w.defineShape(r));
    }
    // Streamers: a wavy ribbon that morphs between two bends.
    ShapeBuilder a, b;
    int la = a.addLine(lineStyle(4 * T, QColor(255, 64, 64)));
    int lb = b.addLine(lineStyle(4 * T, QColor(64, 156, 255)));
    a.select(0, 0, la);
    a.moveTo({0, -40 * T});
    a.curveTo({20 * T, -20 * T}, {0, 0});
    a.curveTo({-20 * T, 20 * T}, {0, 40 * T});
    b.select(0, 0, lb);
    b.moveTo({0, -40 * T});
    b.curveTo({-20 * T, -20 * T}, {0, 0});
    b.curveTo({20 * T, 20 * T}, {0, 40 * T});
    int streamer = w.defineMorphShape(a, b);

    w.place(1, bg);
    struct Piece {
        int id;
        double x, y0, speed, sway, spin, flip, phase;
    };
    std::vector<Piece> all;
    for (int i = 0; i < 70; ++i) {
        // Whole turns per loop keep the loop seamless.
        double laps = std::floor(uniform(1, 3));
        // spin gives 1–3 whole turns per loop, and flip gives 1–3 whole squeeze cycles, so both
        // repeat seamlessly.
        all.push_back({pieces[std::size_t(i) % pieces.size()], uniform(0, W), uniform(0, H + 40), laps * (H + 40) / Frames,
                       uniform(5, 25), 360.0 * std::floor(uniform(1, 4)) / Frames, std::floor(uniform(1, 4)),
                       uniform(0, 2 * M_PI)});
    }
    for (int f = 0; f < Frames; ++f) {
        double t = double(f) / Frames;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Piece& p = all[i];
            // The wrap range is shifted by −20, so y runs from −20 to 380. Pieces appear just
            // above the top and leave just below the bottom edge.
            double y = std::fmod(p.y0 + p.speed * f, H + 40) - 20;
            double x = p.x + p.sway * std::sin(2 * M_PI * 2 * t + p.phase);
            double squeeze = std::cos(2 * M_PI * p.flip * t + p.phase);
            PlaceOptions o;
            // phase × 57 turns the radian phase into roughly degrees for a start angle. A squeeze
            // between −0.1 and 0.1 becomes +0.1: a cosine of −0.05 gives 0.1, so the piece never
            // collapses to zero height.
            o.matrix = place(x, y, 1, p.spin * f + p.phase * 57, std::abs(squeeze) < 0.1 ? 0.1 : squeeze);
            animate(w, f, 10 + int(i), p.id, o);
        }
        for (int k = 0; k < 4; ++k) {
            PlaceOptions o;
            // The four streamers sit 110 px apart on a 440 px wrap, each moving 440/96 px per
            // frame, so one full pass happens per loop. y runs from −40 to 400, with x fixed at
            // 60, 180, 300 and 420.
            double y = std::fmod(k * (H + 80) / 4 + (H + 80) / Frames * f, H + 80) - 40;
            o.matrix = place(60 + k * 120, y, 1, 15 * std::sin(2 * M_PI * t + k));
            // The ratio sine runs three cycles per loop, with each streamer offset by k.
            o.ratio = std::uint16_t(std::lround(65535 * (0.5 + 0.5 * std::sin(2 * M_PI * 3 * t + k))));
            animate(w, f, 100 + k, streamer, o);
        }
        w.showFrame();
    }
    return w.finish(SwfWriter::Compression::Zlib);
}

// Shiny balloons rising and swaying across a blue sky with drifting clouds.
QByteArray balloons()
{
    int sky = 0;
    SwfWriter w = stage(QColor(70, 150, 240), QColor(190, 230, 255), sky);

    ShapeBuilder cloud;
    int white = cloud.addFill(solidFill(QColor(255, 255, 255, 230)));
    cloud.ellipse({0, 0}, 40 * T, 18 * T, white);
    cloud.ellipse({-30 * T, 6 * T}, 25 * T, 14 * T, white);
    cloud.ellipse({30 * T, 6 * T}, 28 * T, 14 * T, white);
    int cloudId = w.defineShape(cloud, 4, true);

    std::vector<int> balloonIds;
    for (const QColor& c : palette) {
        ShapeBuilder s;
        // The string is drawn first as a line-only curve hanging from 36 to 100 px below the
        // centre. The knot triangle and the body ellipse are added after it.
        int string = s.addLine(lineStyle(1 * T, QColor(90, 90, 90)));
        s.select(0, 0, string);
        s.moveTo({0, 36 * T});
        s.curveTo({-8 * T, 55 * T}, {0, 70 * T});
        s.curveTo({8 * T, 85 * T}, {0, 100 * T});
        int knot = s.addFill(solidFill(c.darker(130)));
        s.polygon(QPolygonF({QPointF(-5 * T, 38 * T), QPointF(0, 30 * T), QPointF(5 * T, 38 * T)}), knot);
        QRectF box(-28 * T, -36 * T, 56 * T, 72 * T);
        int body = s.addFill(focalFill({{0, c.lighter(170)}, {0.35, c}, {1, c.darker(150)}}, gradientBox(box, -30), -0.6));
        s.ellipse({0, 0}, 28 * T, 36 * T, body);
        balloonIds.push_back(w.defineShape(s));
    }

    w.place(1, sky);
    struct Cloud {
        double y, x0, speed, scale;
    };
    // Each cloud wraps over W + 200 = 680 px, shifted by −100, so it slides fully off the right
    // and re-enters from the left. The first two cross once per loop and the third twice.
    std::vector<Cloud> clouds{
        {60, 0, (W + 200) / Frames, 1.2}, {150, 250, (W + 200) / Frames, 0.8}, {280, 400, 2 * (W + 200) / Frames, 1.0}};
    struct Balloon {
        int id;
        double x, y0, speed, sway, phase, scale;
    };
    std::vector<Balloon> all;
    // The rise speed covers 1 or 2 × 520 px per loop, matching the H + 160 wrap, so every balloon
    // returns to its start height at frame 96.
    for (int i = 0; i < 16; ++i)
        all.push_back({balloonIds[std::size_t(i) % balloonIds.size()], uniform(30, W - 30), uniform(0, H + 160),
                       std::floor(uniform(1, 3)) * (H + 160) / Frames, uniform(8, 20), uniform(0, 2 * M_PI), uniform(0.6, 1.1)});
    // Sorting by scale gives smaller balloons lower depths (10 onward), so they are drawn behind
    // the larger ones.
    std::sort(all.begin(), all.end(), [](const Balloon& a, const Balloon& b) { return a.scale < b.scale; });
    for (int f = 0; f < Frames; ++f) {
        double t = double(f) / Frames;
        for (std::size_t i = 0; i < clouds.size(); ++i) {
            PlaceOptions o;
            o.matrix = place(std::fmod(clouds[i].x0 + clouds[i].speed * f, W + 200) - 100, clouds[i].y, clouds[i].scale);
            animate(w, f, 2 + int(i), cloudId, o);
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Balloon& b = all[i];
            // The height counts down from H + 60 = 420 to −100, so balloons rise from below the
            // bottom edge to above the top.
            double y = H + 60 - std::fmod(b.y0 + b.speed * f, H + 160);
            double x = b.x + b.sway * std::sin(2 * M_PI * 2 * t + b.phase);
            PlaceOptions o;
            o.matrix = place(x, y, b.scale, 6 * std::sin(2 * M_PI * 2 * t + b.phase));
            animate(w, f, 10 + int(i), b.id, o);
        }
        w.showFrame();
    }
    return w.finish(SwfWriter::Compression::Zlib);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Wrong usage exits with 2; a directory or write failure exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prize_movies OUTDIR\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output directory itself, along with any missing parents.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_prize_movies: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(dir.filePath(QStringLiteral("stars.swf")), stars());
    // save() is the left operand, so every movie is still built and written after an earlier one
    // failed.
    ok = save(dir.filePath(QStringLiteral("confetti.swf")), confetti()) && ok;
    ok = save(dir.filePath(QStringLiteral("balloons.swf")), balloons()) && ok;
    return ok ? 0 : 1;
}
