// make_ready_sets OUTDIR
// Writes the Flash movies (swf/) and the four set files (ii/, pi/) of the
// ready-made sets shipped in assets/memorypronti. The GIFs and the spoken
// names come from make_media.sh beside this file. Deterministic.
#include "swfwriter/SwfWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace zv::swf;

namespace {

constexpr double T = 20;  // twips per pixel
// The movies are square, with this many pixels on a side.
constexpr double S = 160; // movie side, pixels
constexpr int Fps = 12;
constexpr int Frames = 24; // two seconds, then the loop

// The subjects, in the order of the sets: word, file name.
const char* const kSoggetti[] = {"sole", "pesce", "stella", "cuore", "palla",    "fiore",
                                 "luna", "casa",  "albero", "mela",  "farfalla", "fungo"};

// The data folder in its Windows form, which the program maps to the native one.
const QString kDati = QStringLiteral("C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\");

// Scaled about the shape's origin, then rotated, then moved to the pixel position converted to
// twips, as with QTransform's operation order.
Matrix place(double xPx, double yPx, double scale = 1, double degrees = 0)
{
    QTransform t;
    t.translate(xPx * T, yPx * T);
    t.rotate(degrees);
    t.scale(scale, scale);
    return Matrix::fromTransform(t);
}

// 2 × points vertices alternating outer and inner radius, starting straight up. With 12 points the
// step is 15°.
QPolygonF starPoints(double outer, double inner, int points = 5)
{
    QPolygonF p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + M_PI * i / points;
        p << QPointF(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// The shape of each subject, centred on the origin, in twips.
ShapeBuilder forma(const QString& soggetto)
{
    ShapeBuilder s;
    // bordo serves the parts drawn before any newStyles() call. Each block after newStyles() adds
    // its own line style instead of reusing it.
    const int bordo = s.addLine(lineStyle(2 * T, QColor(60, 60, 60)));
    if (soggetto == "sole") {
        // A 12-point star of radius 60/40 makes the rays, and the 38 px disc drawn over it hides
        // the inner corners.
        s.polygon(starPoints(60 * T, 40 * T, 12), s.addFill(solidFill(QColor(255, 170, 0))));
        s.ellipse({0, 0}, 38 * T, 38 * T, s.addFill(solidFill(QColor(255, 220, 0))), bordo);
    } else if (soggetto == "pesce") {
        const int blu = s.addFill(solidFill(QColor(30, 144, 255)));
        // The tail triangle points right from x = 30 and the body is centred at −10, so the white
        // eye at −35 sits near the head on the left.
        s.polygon(QPolygonF({{30 * T, 0}, {60 * T, -25 * T}, {60 * T, 25 * T}}), blu, bordo);
        s.ellipse({-10 * T, 0}, 45 * T, 28 * T, blu, bordo);
        s.ellipse({-35 * T, -8 * T}, 5 * T, 5 * T, s.addFill(solidFill(Qt::white)));
    } else if (soggetto == "stella") {
        s.polygon(starPoints(60 * T, 25 * T), s.addFill(solidFill(QColor(255, 215, 0))), bordo);
    } else if (soggetto == "cuore") {
        const int rosso = s.addFill(solidFill(QColor(220, 20, 60)));
        s.select(0, rosso, bordo);
        // Four quadratic curves run from the bottom tip round the left lobe to the dip at (0,
        // −25), then round the right lobe and back to the tip.
        s.moveTo({0, 50 * T});
        s.curveTo({-60 * T, 0}, {-50 * T, -25 * T});
        s.curveTo({-25 * T, -60 * T}, {0, -25 * T});
        s.curveTo({25 * T, -60 * T}, {50 * T, -25 * T});
        s.curveTo({60 * T, 0}, {0, 50 * T});
    } else if (soggetto == "palla") {
        s.ellipse({0, 0}, 40 * T, 40 * T,
                  s.addFill(radialFill({{0, QColor(255, 120, 120)}, {1, QColor(200, 0, 0)}},
                                       gradientBox({-40 * T, -40 * T, 80 * T, 80 * T}))),
                  bordo);
    } else if (soggetto == "luna") {
        // A crescent: the outer arc of a circle, then back along an inner one.
        const int giallo = s.addFill(solidFill(QColor(255, 215, 0)));
        s.select(0, giallo, bordo);
        s.moveTo({14 * T, -48 * T});
        s.curveTo({-60 * T, -50 * T}, {-50 * T, 10 * T});
        s.curveTo({-30 * T, 60 * T}, {40 * T, 36 * T});
        s.curveTo({-20 * T, 40 * T}, {-14 * T, -4 * T});
        s.curveTo({-10 * T, -40 * T}, {14 * T, -48 * T});
    } else if (soggetto == "casa") {
        s.rect({-42 * T, -10 * T, 84 * T, 60 * T}, s.addFill(solidFill(QColor(210, 180, 140))), bordo);
        s.polygon(QPolygonF({{-54 * T, -8 * T}, {0, -52 * T}, {54 * T, -8 * T}}), s.addFill(solidFill(QColor(178, 34, 34))),
                  bordo);
        // The door and window are drawn after newStyles() with a freshly added border style.
        s.newStyles();
        const int bordo2 = s.addLine(lineStyle(2 * T, QColor(60, 60, 60)));
        s.rect({-12 * T, 14 * T, 24 * T, 36 * T}, s.addFill(solidFill(QColor(139, 69, 19))), bordo2);
        s.rect({20 * T, 2 * T, 16 * T, 16 * T}, s.addFill(solidFill(QColor(135, 206, 250))), bordo2);
    } else if (soggetto == "albero") {
        // Drawn upwards from the foot of the trunk, the point it sways about.
        s.rect({-9 * T, -52 * T, 18 * T, 52 * T}, s.addFill(solidFill(QColor(139, 69, 19))), bordo);
        // Foliage circles have radius 40 at the top point (y = −84) and 22 at the two lower ones.
        // Each gets its own newStyles() block and border.
        for (const QPointF c : {QPointF(-26, -62), QPointF(26, -62), QPointF(0, -84)}) {
            s.newStyles();
            const int foglie = s.addFill(solidFill(QColor(34, 139, 34)));
            s.ellipse(c * T, (c.y() == -84 ? 40 : 22) * T, (c.y() == -84 ? 40 : 22) * T, foglie,
                      s.addLine(lineStyle(2 * T, QColor(60, 60, 60))));
        }
    } else if (soggetto == "mela") {
        s.rect({-3 * T, -58 * T, 6 * T, 24 * T}, s.addFill(solidFill(QColor(139, 69, 19))), bordo);
        s.ellipse({16 * T, -50 * T}, 14 * T, 7 * T, s.addFill(solidFill(QColor(50, 205, 50))), bordo);
        // The body is added last, in its own style block, after the stem and leaf.
        s.newStyles();
        s.ellipse({0, 0}, 42 * T, 38 * T,
                  s.addFill(radialFill({{0, QColor(255, 110, 110)}, {1, QColor(210, 0, 0)}},
                                       gradientBox({-42 * T, -38 * T, 84 * T, 76 * T}))),
                  s.addLine(lineStyle(2 * T, QColor(60, 60, 60))));
    } else if (soggetto == "farfalla") {
        // lato mirrors each wing pair across the vertical axis: upper wings at x = ±30, lower at
        // ±22.
        for (const int lato : {-1, 1}) {
            s.ellipse({lato * 30 * T, -20 * T}, 28 * T, 24 * T, s.addFill(solidFill(QColor(255, 165, 0))), bordo);
            s.ellipse({lato * 22 * T, 22 * T}, 18 * T, 16 * T, s.addFill(solidFill(QColor(255, 215, 0))), bordo);
        }
        s.newStyles();
        s.ellipse({0, 0}, 6 * T, 34 * T, s.addFill(solidFill(QColor(50, 50, 50))));
    } else if (soggetto == "fungo") {
        s.rect({-14 * T, -10 * T, 28 * T, 50 * T}, s.addFill(solidFill(QColor(255, 228, 196))), bordo);
        s.newStyles();
        const int cappello = s.addFill(solidFill(QColor(220, 20, 20)));
        s.select(0, cappello, s.addLine(lineStyle(2 * T, QColor(60, 60, 60))));
        s.moveTo({-56 * T, -10 * T});
        s.curveTo({-56 * T, -50 * T}, {0, -50 * T});
        s.curveTo({56 * T, -50 * T}, {56 * T, -10 * T});
        s.lineTo({-56 * T, -10 * T});
        s.newStyles();
        const int bianco = s.addFill(solidFill(Qt::white));
        s.ellipse({-28 * T, -26 * T}, 8 * T, 8 * T, bianco);
        s.ellipse({4 * T, -38 * T}, 8 * T, 8 * T, bianco);
        s.ellipse({30 * T, -22 * T}, 7 * T, 7 * T, bianco);
    } else { // fiore
        const int petalo = s.addFill(solidFill(QColor(238, 130, 238)));
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI * i / 3;
            s.ellipse({32 * T * std::cos(a), 32 * T * std::sin(a)}, 20 * T, 20 * T, petalo, bordo);
        }
        s.ellipse({0, 0}, 18 * T, 18 * T, s.addFill(solidFill(QColor(255, 215, 0))), bordo);
    }
    return s;
}

// The movement of each subject at time t (0..1 over the loop).
Matrix moto(const QString& soggetto, double t)
{
    // onda completes one cycle over the loop, so every motion built from it ends where it began.
    const double onda = std::sin(2 * M_PI * t);
    if (soggetto == "sole")
        return place(S / 2, S / 2, 1, 360 * t / 6);
    if (soggetto == "pesce")
        return place(S / 2 + 12 * onda, S / 2 + 6 * std::sin(4 * M_PI * t));
    // 144° per loop is two steps of the five-point star's 72° symmetry, which keeps the loop
    // seamless.
    if (soggetto == "stella")
        return place(S / 2, S / 2, 1, 360 * t / 5 * 2);
    if (soggetto == "cuore")
        return place(S / 2, S / 2, 1 + 0.12 * onda);
    // The centre sits at 92 px at t = 0 and rises to 67 px at t = 0.5: one bounce per loop.
    if (soggetto == "palla")
        return place(S / 2, S / 2 + 25 * -std::abs(std::sin(M_PI * t)) + 12);
    if (soggetto == "luna")
        return place(S / 2, S / 2, 1, 12 * onda);
    if (soggetto == "casa")
        return place(S / 2, S / 2 + 4 * onda);
    // The shape's origin is the trunk's foot, placed at 136 px, near the bottom edge, so the ±5°
    // sway pivots there.
    if (soggetto == "albero")
        return place(S / 2, S / 2 + 56, 1, 5 * onda);
    // The same bounce as the ball, but smaller: 90 px down to 70 px.
    if (soggetto == "mela")
        return place(S / 2, S / 2 + 20 * -std::abs(std::sin(M_PI * t)) + 10);
    if (soggetto == "farfalla") {
        // The wings beat twice a loop while it floats up and down.
        QTransform m;
        m.translate(S / 2 * T, (S / 2 + 6 * onda) * T);
        // The horizontal scale is 1 at t = 0 and 0.55 at t = 0.25, so there are two beats per loop
        // with no rotation.
        m.scale(0.55 + 0.45 * (std::cos(4 * M_PI * t) + 1) / 2, 1);
        return Matrix::fromTransform(m);
    }
    if (soggetto == "fungo")
        return place(S / 2, S / 2 + 10 + 3 * onda);
    // Fiore, and any other name, sways ±15° about the centre.
    return place(S / 2, S / 2, 1, 15 * onda);
}

QByteArray filmato(const QString& soggetto)
{
    // A single shape at depth 1 is animated for 24 frames at 12 fps. t stops at 23/24, so the loop
    // does not repeat a frame.
    SwfWriter w(QSizeF(S, S), Fps);
    w.setBackground(QColor(235, 248, 255));
    const int id = w.defineShape(forma(soggetto));
    for (int f = 0; f < Frames; ++f) {
        PlaceOptions o;
        o.matrix = moto(soggetto, double(f) / Frames);
        if (f == 0)
            w.place(1, id, o);
        else
            w.modify(1, o);
        w.showFrame();
    }
    return w.finish(SwfWriter::Compression::Zlib);
}

// A set file: four lines per pair, CR LF, Windows-1252 (the texts here are
// plain ASCII), media named by the Windows form of the data folder.
QByteArray insieme(const std::function<QString(const QString&)>& primo, const std::function<QString(const QString&)>& secondo)
{
    QByteArray out;
    for (const char* s : kSoggetti) {
        const QString soggetto = QLatin1String(s);
        // The same sound path is written as both the third and the fourth line of each pair.
        const QString suono = kDati + "suoni\\" + soggetto + ".wav";
        // toLatin1 matches Windows-1252 only for the ASCII names used here. For 12 subjects the
        // file has 48 lines, for example "sole", then the gif path of sole, then the sound path
        // twice.
        for (const QString& riga : {primo(soggetto), secondo(soggetto), suono, suono})
            out += riga.toLatin1() + "\r\n";
    }
    return out;
}

bool save(const QString& path, const QByteArray& data)
{
    // The parent folder, swf/, pi/ or ii/, is created first. Its result is not checked, because a
    // failure would show up when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "make_ready_sets: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(data.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ready_sets OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const char* s : kSoggetti)
        ok = save(dir.filePath(QStringLiteral("swf/%1.swf").arg(QLatin1String(s))), filmato(QLatin1String(s))) && ok;

    const auto parola = [](const QString& s) { return s; };
    const auto gif = [](const QString& s) { return kDati + "gif\\" + s + ".gif"; };
    const auto swf = [](const QString& s) { return kDati + "swf\\" + s + ".swf"; };
    // The four sets pair word with gif, gif with gif, word with swf, and swf with swf. Each
    // pairing goes with one of the file extensions.
    ok = save(dir.filePath(QStringLiteral("pi/animali e cose.kpg")), insieme(parola, gif)) && ok;
    ok = save(dir.filePath(QStringLiteral("ii/immagini uguali.kgg")), insieme(gif, gif)) && ok;
    ok = save(dir.filePath(QStringLiteral("pi/parole e filmati.kps")), insieme(parola, swf)) && ok;
    ok = save(dir.filePath(QStringLiteral("ii/filmati uguali.kss")), insieme(swf, swf)) && ok;
    return ok ? 0 : 1;
}
