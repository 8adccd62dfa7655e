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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    QDir().mkpath(cartella);
    const bool ok = stella(32).save(cartella + QStringLiteral("/giocatore.png"))
                 && pulsante(281, 57).save(cartella + QStringLiteral("/premio.png"));
    if (!ok)
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(cartella));
    return ok ? 0 : 1;
}
