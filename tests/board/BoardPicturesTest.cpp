// What a player sees of the highlight frame, measured on a picture of the
// board's window as it is drawn: a ring of the chosen width in the highlight
// colour all round the current place, in front of the places and tiles, and
// no other place highlighted; after a new deal from "Riavvia" and after a
// pair is found too.
#include "board/BoardInput.h"
#include "platform/forms/Color.h"
#include "platform/forms/Units.h"

#include "TavoloTastiFixture.h"

#include <QImage>
#include <QWidget>

namespace zv {
namespace {

using board::Codice;
using test::TavoloTasti;

class FotoTavolo : public TavoloTasti {
protected:
    // The place's rectangle in pixels of the window's client area, as drawn.
    static QRect rettangolo(Formmem& f, int k)
    {
        const QWidget* w = f.ctl("FramePosto", k).widget();
        return QRect(w->mapTo(f.clientArea(), QPoint(0, 0)), w->size());
    }

    static QImage foto(Formmem& f) { return f.clientArea()->grab().toImage(); }

    struct Misura {
        int anello = 0;   // pixels of the ring inside the picture
        int colorati = 0; // of them in the highlight colour
        int altrove = 0;  // highlight pixels inside other places in view, off the ring
    };

    static Misura misura(Formmem& f, int k, int w)
    {
        const QImage im = foto(f);
        if (qEnvironmentVariableIsSet("ZV_FOTO"))
            im.save(QStringLiteral("/tmp/foto_%1_%2_%3.png").arg(f.name()).arg(k).arg(w));
        const QColor colore = toQColor(test::kColoreEvidenziate);
        const QRect posto = rettangolo(f, k);
        const QRect fuori = posto.adjusted(-w, -w, w, w);
        Misura m;
        for (int y = fuori.top(); y <= fuori.bottom(); ++y)
            for (int x = fuori.left(); x <= fuori.right(); ++x) {
                if (posto.contains(x, y) || !im.rect().contains(x, y))
                    continue;
                ++m.anello;
                m.colorati += im.pixelColor(x, y) == colore;
            }
        for (int j = 0; j < board::kPosti; ++j) {
            if (j == k || !f.ctl("FramePosto", j).visible())
                continue;
            const QRect r = rettangolo(f, j) & im.rect();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (!fuori.contains(x, y))
                        m.altrove += im.pixelColor(x, y) == colore;
        }
        return m;
    }

    static void controlla(Formmem& f, int k, int w, const std::string& dove)
    {
        ASSERT_EQ(f.motore.cursor(), k) << dove;
        const Misura m = misura(f, k, w);
        ASSERT_GT(m.anello, 0) << dove;
        EXPECT_GE(m.colorati * 10, m.anello * 9)
            << dove << ": " << m.colorati << " of " << m.anello << " ring pixels in the highlight colour";
        EXPECT_EQ(m.altrove, 0) << dove << ": another place looks highlighted";
    }
};

TEST_F(FotoTavolo, TheFrameIsAWholeRingAroundTheCurrentPlaceOnly)
{
    profilo().UsaRiquadro = true;
    profilo().ColoreSfondo = 0xFFFFFF;
    struct Schermo {
        int w, h;
    };
    for (Schermo s : {Schermo{1280, 1024}, Schermo{1024, 768}}) {
        setScreenSizeOverride(QSize(s.w, s.h));
        for (int tessere : {12, 24}) {
            for (int w : {3, 15, 30}) {
                profilo().SpessoreRiquadro = static_cast<qint16>(w);
                for (Codice c : test::kTavoli) {
                    const std::string dove = std::string(test::nomeDi(c)) + " " + std::to_string(s.w) + "x" + std::to_string(s.h)
                                             + ", " + std::to_string(tessere) + " tiles, width " + std::to_string(w);
                    Formmem& f = apri(c, 1, tessere, tessere / 2);
                    tasto(f, Qt::Key_Space);
                    tasto(f, Qt::Key_Space);
                    controlla(f, 2, w, dove + ", after two steps");

                    test::click(f.ctl("mnuAvvia"));
                    controlla(f, 0, w, dove + ", after Riavvia");

                    // The pair of places 0 and its partner, picked with the keys.
                    const auto [a, b] = test::postiDi(f, f.ctl("FramePosto", 0).tag().toInt());
                    ASSERT_EQ(a, 0);
                    tasto(f, Qt::Key_Return);
                    while (f.motore.cursor() != b)
                        tasto(f, Qt::Key_Space);
                    tasto(f, Qt::Key_Return);
                    ASSERT_EQ(f.ctl("FramePosto", b).tag(), board::kTrovata) << dove;
                    controlla(f, b, w, dove + ", after a pair is found");
                    f.unload();
                }
            }
        }
    }
}

// Keyboard mode: after "Riavvia" the colour highlight is on the place that
// Enter picks, and on no other.
TEST_F(FotoTavolo, RiavviaLeavesOneHighlightWhereTheNextKeyActs)
{
    for (Codice c : test::kTavoli) {
        if (c == Codice::GGCS)
            continue; // always the frame, measured above
        for (int modo : {1, 3}) {
            const std::string dove = std::string(test::nomeDi(c)) + ", mode " + std::to_string(modo);
            Formmem& f = apri(c, modo);
            tasto(f, modo == 1 ? Qt::Key_Space : Qt::Key_Right);
            tasto(f, modo == 1 ? Qt::Key_Space : Qt::Key_Right);
            EXPECT_EQ(evidenziati(f), std::vector<int>{2}) << dove;
            test::click(f.ctl("mnuAvvia"));
            EXPECT_EQ(evidenziati(f), std::vector<int>{0}) << dove;
            EXPECT_EQ(f.motore.cursor(), 0) << dove;
            duranteAttesa = [] {};
            tasto(f, Qt::Key_Return);
            EXPECT_FALSE(f.ctl("FramePosto", 0).visible()) << dove << ": the highlighted place was picked";
            f.unload();
        }
    }
}

} // namespace
} // namespace zv
