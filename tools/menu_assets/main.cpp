// Makes the assets of the main menu's windows: the pictures of the big
// buttons and of the exit confirmation's two choices (under immagini/), and
// the two documents the menu and the about window open ("brivale.pdf", the
// guide, and "documento.pdf", credits and terms of use). Run once; the output
// is committed under assets/.
//   g++ -std=c++20 -fPIC main.cpp $(pkg-config --cflags --libs Qt6Gui) -o menu_assets
//   QT_QPA_PLATFORM=offscreen ./menu_assets ../../assets
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <cmath>
#include <functional>

// A 128 x 128 picture on a transparent ground, painted by `draw`.
static void paintPicture(const QString& path, const std::function<void(QPainter&)>& draw)
{
    QImage img(128, 128, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    img.save(path);
}

static void writePdf(const QString& path, const QString& html)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("Zirvano"));
    writer.setCreator(QStringLiteral("Zirvano"));
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    doc.setHtml(html);
    doc.print(&writer);
}

static const char GUIDE[] =
    "<h1>Zirvano</h1><p>Il gioco delle coppie per chi gioca con la tastiera o con la scansione.</p>"
    "<h2>Il menu</h2><ul>"
    "<li><b>Memory con ...</b>: il tipo di gioco (parole con immagini o filmati, due immagini o due filmati, "
    "oppure le immagini scoperte).</li>"
    "<li><b>Tessere</b>: quante tessere ha il tabellone (da 4 a 24).</li>"
    "<li><b>Giocatori</b>: da uno a tre giocatori, che si danno il turno.</li>"
    "<li>L'elenco mostra i memory che bastano per le tessere scelte; un clic ne sceglie uno.</li>"
    "<li>L'elenco dei giocatori (quando ce n'è più d'uno) carica le impostazioni di ciascuno.</li>"
    "<li><b>Gioca</b> chiede i nomi dei giocatori e apre il tabellone; <b>Esci</b> chiede conferma "
    "e chiude il programma.</li></ul>"
    "<h2>Il menu in alto</h2><ul>"
    "<li><b>Crea Memory</b>: i quattro editor dei memory.</li>"
    "<li><b>Configurazioni</b>: colori, caratteri, suoni e modo di gioco di ogni giocatore.</li>"
    "<li><b>Informazioni</b>: questa guida e le informazioni sul programma.</li>"
    "<li><b>Lingua</b>: la lingua dei testi, che resta scelta anche alla prossima partenza.</li></ul>"
    "<h2>Giocare</h2><p>Con il mouse si fa clic sulle tessere; con la tastiera le frecce muovono "
    "l'evidenziatore e Invio sceglie; con la scansione manuale la barra spaziatrice muove e Invio sceglie; "
    "con la scansione automatica l'evidenziatore si muove da solo e la barra spaziatrice sceglie.</p>";

static const char ABOUT[] = "<h1>Zirvano</h1><p>Il gioco delle coppie per chi non usa il mouse.</p>"
                            "<h2>Autori</h2><p>Programma, grafica e suoni: il gruppo di lavoro di Zirvano.</p>"
                            "<h2>Condizioni d'uso</h2><p>Zirvano si distribuisce gratuitamente. Si può copiare e usare "
                            "liberamente, senza scopo di lucro. Il programma è fornito così com'è, senza alcuna garanzia.</p>";

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString out = root + "/immagini";

    paintPicture(out + "/gioca.png", [](QPainter& p) { // "Gioca": two tiles, one face up with a star, one covered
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
    });
    paintPicture(out + "/esci.png", [](QPainter& p) { // "Esci": an open door with an arrow going out
        p.setPen(QPen(QColor(40, 40, 40), 4));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(QRectF(14, 12, 56, 104));
        p.setBrush(QColor(230, 230, 230));
        p.drawPolygon(QPolygonF({QPointF(14, 12), QPointF(44, 22), QPointF(44, 124), QPointF(14, 116)}));
        p.setPen(QPen(QColor(200, 30, 30), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(58, 64), QPointF(112, 64));
        p.drawPolyline(QPolygonF({QPointF(94, 44), QPointF(114, 64), QPointF(94, 84)}));
    });
    paintPicture(out + "/si.png", [](QPainter& p) { // yes: a green tick
        p.setPen(QPen(QColor(20, 150, 40), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(18, 68), QPointF(50, 102), QPointF(112, 24)}));
    });
    paintPicture(out + "/no.png", [](QPainter& p) { // no: a red cross
        p.setPen(QPen(QColor(210, 30, 30), 18, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 24), QPointF(104, 104));
        p.drawLine(QPointF(104, 24), QPointF(24, 104));
    });
    writePdf(root + "/brivale.pdf", QString::fromUtf8(GUIDE));
    writePdf(root + "/documento.pdf", QString::fromUtf8(ABOUT));
    return 0;
}
