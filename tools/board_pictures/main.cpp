// Draws the board's pictures with QPainter; see CMakeLists.txt.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

// A five-pointed star, yellow with a dark outline: the player to move.
QImage stella(int lato)
{
    QImage img(lato, lato, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QPointF c(lato / 2.0, lato / 2.0 + lato * 0.04);
    const double esterno = lato * 0.47, interno = lato * 0.19;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? esterno : interno;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF v(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(v);
        else
            path.lineTo(v);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(120, 60, 0), lato / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 0));
    p.drawPath(path);
    return img;
}

// A wide green button with a white tick: close the prize window.
QImage pulsante(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, w - 4, h - 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(110, 210, 90));
    g.setColorAt(1, QColor(40, 140, 40));
    p.setPen(QPen(QColor(20, 80, 20), 3));
    p.setBrush(g);
    p.drawRoundedRect(r, h / 3.0, h / 3.0);
    QPainterPath spunta;
    const double cx = w / 2.0, cy = h / 2.0, s = h * 0.3;
    spunta.moveTo(cx - s * 1.2, cy);
    spunta.lineTo(cx - s * 0.3, cy + s * 0.9);
    spunta.lineTo(cx + s * 1.4, cy - s * 0.9);
    p.setPen(QPen(Qt::white, h / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spunta);
    return img;
}

const QColor kContorno(60, 40, 20);

void ellisse(QPainter& p, QColor colore, QRectF r)
{
    p.setPen(QPen(kContorno, 3));
    p.setBrush(colore);
    p.drawEllipse(r);
}

// A yellow duckling seen from the side, walking to the right, with a red
// school bag on its back.
QImage anatroccolo()
{
    QImage img(200, 353, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor giallo(255, 214, 40), arancio(245, 130, 20);
    // Legs and feet, one forward, one back.
    p.setPen(QPen(arancio, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, 270), QPointF(70, 320));
    p.drawLine(QPointF(115, 270), QPointF(135, 320));
    p.setPen(QPen(kContorno, 2));
    p.setBrush(arancio);
    p.drawEllipse(QRectF(45, 312, 40, 16));
    p.drawEllipse(QRectF(125, 312, 40, 16));
    // Body and wing.
    ellisse(p, giallo, QRectF(35, 150, 140, 130));
    QPainterPath ala;
    ala.moveTo(70, 200);
    ala.cubicTo(90, 180, 140, 190, 130, 230);
    ala.cubicTo(110, 245, 80, 235, 70, 200);
    p.setBrush(giallo.darker(115));
    p.drawPath(ala);
    // Head, eye and beak.
    ellisse(p, giallo, QRectF(90, 60, 100, 100));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(150, 90, 14, 16));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(155, 93, 5, 5));
    QPainterPath becco;
    becco.moveTo(180, 110);
    becco.lineTo(199, 122);
    becco.lineTo(180, 132);
    becco.closeSubpath();
    p.setPen(QPen(kContorno, 2));
    p.setBrush(arancio);
    p.drawPath(becco);
    // The school bag on its back, with its strap and a pocket.
    p.setPen(QPen(kContorno, 3));
    p.setBrush(QColor(200, 30, 40));
    p.drawRoundedRect(QRectF(5, 120, 70, 95), 14, 14);
    p.setBrush(QColor(230, 70, 70));
    p.drawRoundedRect(QRectF(15, 170, 50, 35), 8, 8);
    p.setPen(QPen(QColor(120, 20, 30), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(40, 130, 70, 80), 30 * 16, 200 * 16);
    return img;
}

// A grey seal on its belly balancing a striped ball on its nose, with small
// coloured balls around it.
QImage foca()
{
    QImage img(200, 160, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grigio(120, 130, 145);
    // Body.
    QPainterPath corpo;
    corpo.moveTo(20, 150);
    corpo.cubicTo(20, 110, 80, 80, 120, 70);
    corpo.cubicTo(150, 62, 165, 90, 150, 115);
    corpo.cubicTo(135, 140, 90, 152, 20, 150);
    p.setPen(QPen(kContorno, 3));
    p.setBrush(grigio);
    p.drawPath(corpo);
    // Flipper and tail.
    p.setBrush(grigio.darker(120));
    p.drawEllipse(QRectF(85, 120, 40, 20));
    p.drawEllipse(QRectF(5, 138, 30, 16));
    // Head raised, eye and nose.
    ellisse(p, grigio, QRectF(120, 45, 50, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(148, 58, 8, 9));
    p.drawEllipse(QRectF(163, 50, 9, 7));
    // The ball on its nose.
    p.setPen(QPen(kContorno, 2));
    p.setBrush(QColor(230, 40, 40));
    p.drawEllipse(QRectF(150, 8, 40, 40));
    p.setBrush(QColor(255, 255, 255));
    p.drawChord(QRectF(150, 8, 40, 40), 200 * 16, 140 * 16);
    // Coloured balls around.
    const struct {
        QRectF r;
        QColor c;
    } palline[] = {
        {QRectF(8, 20, 22, 22), QColor(40, 120, 230)},    {QRectF(45, 45, 18, 18), QColor(250, 200, 30)},
        {QRectF(20, 80, 16, 16), QColor(60, 180, 80)},    {QRectF(100, 20, 20, 20), QColor(200, 70, 200)},
        {QRectF(178, 100, 18, 18), QColor(250, 140, 30)},
    };
    for (const auto& b : palline) {
        p.setBrush(b.c);
        p.drawEllipse(b.r);
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    QDir().mkpath(cartella);
    const bool ok = stella(32).save(cartella + QStringLiteral("/giocatore.png"))
                    && pulsante(281, 57).save(cartella + QStringLiteral("/premio.png"))
                    && anatroccolo().save(cartella + QStringLiteral("/uscitasi.png"))
                    && foca().save(cartella + QStringLiteral("/uscitano.png"));
    if (!ok)
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(cartella));
    return ok ? 0 : 1;
}
