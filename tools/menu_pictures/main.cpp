// Paints the pictures of the main menu's big buttons and of the exit
// confirmation's two choices. Run once; its output is committed under
// assets/immagini/.
//   g++ -std=c++20 -fPIC main.cpp $(pkg-config --cflags --libs Qt6Gui) -o menu_pictures
//   QT_QPA_PLATFORM=offscreen ./menu_pictures ../../assets/immagini
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

static QImage canvas()
{
    QImage img(128, 128, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    { // "Gioca": two tiles, one face up with a star, one covered
        QImage img = canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 4));
        p.setBrush(QColor(70, 130, 220));
        p.drawRoundedRect(QRectF(8, 30, 54, 70), 8, 8);
        p.setBrush(QColor(255, 250, 230));
        p.drawRoundedRect(QRectF(66, 30, 54, 70), 8, 8);
        QPainterPath star;
        const QPointF c(93, 65);
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2) ? 9 : 22;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(180, 120, 0), 2));
        p.setBrush(QColor(255, 200, 0));
        p.drawPath(star);
        p.end();
        img.save(out + "/gioca.png");
    }
    { // "Esci": an open door with an arrow going out
        QImage img = canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 4));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(QRectF(14, 12, 56, 104));
        p.setBrush(QColor(230, 230, 230));
        p.drawPolygon(QPolygonF({QPointF(14, 12), QPointF(44, 22), QPointF(44, 124), QPointF(14, 116)}));
        p.setPen(QPen(QColor(200, 30, 30), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(58, 64), QPointF(112, 64));
        p.drawPolyline(QPolygonF({QPointF(94, 44), QPointF(114, 64), QPointF(94, 84)}));
        p.end();
        img.save(out + "/esci.png");
    }
    { // yes: a green tick
        QImage img = canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 150, 40), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(18, 68), QPointF(50, 102), QPointF(112, 24)}));
        p.end();
        img.save(out + "/si.png");
    }
    { // no: a red cross
        QImage img = canvas();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(210, 30, 30), 18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 24), QPointF(104, 104));
        p.drawLine(QPointF(104, 24), QPointF(24, 104));
        p.end();
        img.save(out + "/no.png");
    }
    return 0;
}
