// Each board at its design size and on screens of two sizes: the word
// reference and the exit confirmation scale with the board's own design
// client size; the places and tiles of a deal stand on the grid of the
// window's present size, also when the window system resizes the window
// after the deal.
#include "board/layout/GridLayout.h"
#include "platform/forms/Units.h"

#include "TavoloTastiFixture.h"

#include <QWidget>

namespace zv {
namespace {

using board::Codice;
using test::TavoloTasti;

struct Progetto {
    Codice codice;
    double larghezza, altezza;
};
constexpr Progetto kProgetti[] = {
    {Codice::SS, 9615, 7965}, {Codice::PS, 10395, 7965}, {Codice::GGCS, 11490, 7965},
    {Codice::GG, 8910, 6465}, {Codice::PG, 8715, 7965},
};

class MisureTavolo : public TavoloTasti {
protected:
    // Gives the window a client area of w x h twips.
    static void clienteDi(Formmem& f, double w, double h)
    {
        const double sopra = f.height() - f.scaleHeight();
        const double lati = f.width() - f.scaleWidth();
        f.move(0, 0, w + lati, h + sopra);
    }

    static void controllaScala(Formmem& f, const Progetto& p, const std::string& dove)
    {
        const double sx = f.scaleWidth() / p.larghezza;
        const double sy = f.scaleHeight() / p.altezza;
        const Control& uscita = f.ctl("FrameUscita");
        EXPECT_NEAR(uscita.width(), 8055 * sx, 0.5) << dove;
        EXPECT_NEAR(uscita.height(), 4455 * sy, 0.5) << dove;
        const Control& si = f.ctl("CommandSi");
        EXPECT_NEAR(si.left(), 4080 * sx, 0.5) << dove;
        EXPECT_NEAR(si.width(), 3615 * sx, 0.5) << dove;
        if (p.codice == Codice::PS || p.codice == Codice::PG) {
            EXPECT_EQ(f.motore.wordWidth(), roundHalfEven(1575 * sx)) << dove;
            EXPECT_EQ(f.motore.wordHeight(), roundHalfEven(195 * sy)) << dove;
        }
    }

    // Every tile of the deal lies on its place, each place on the grid of
    // the window's present size; no tile of a pair outside the deal is in
    // view.
    static void controllaGriglia(Formmem& f, int tessere, const std::string& dove)
    {
        const auto g = layout::layoutFor(tessere, f.width(), f.height());
        ASSERT_TRUE(g) << dove;
        for (int k = 0; k < tessere; ++k) {
            const Control& p = f.ctl("FramePosto", k);
            const auto& r = g->places[static_cast<std::size_t>(k)];
            EXPECT_DOUBLE_EQ(p.left(), r.left) << dove << " place " << k;
            EXPECT_DOUBLE_EQ(p.top(), r.top) << dove << " place " << k;
            EXPECT_DOUBLE_EQ(p.width(), r.width) << dove << " place " << k;
        }
        for (int i = 0; i < board::kCoppieMassime; ++i)
            for (int lato = 0; lato < 2; ++lato) {
                const Control& t = f.controlloTessera(i, lato);
                if (i >= tessere / 2) {
                    EXPECT_FALSE(t.visible()) << dove << " tile " << i << "/" << lato << " of no pair of the deal";
                    continue;
                }
                const int k = f.motore.tile(i, lato).posto;
                ASSERT_GE(k, 0) << dove;
                const auto& r = g->places[static_cast<std::size_t>(k)];
                EXPECT_DOUBLE_EQ(t.left(), r.left) << dove << " tile " << i << "/" << lato;
                EXPECT_DOUBLE_EQ(t.top(), r.top) << dove << " tile " << i << "/" << lato;
                EXPECT_DOUBLE_EQ(t.width(), r.width) << dove << " tile " << i << "/" << lato;
                EXPECT_DOUBLE_EQ(t.height(), r.height) << dove << " tile " << i << "/" << lato;
                // As drawn, too.
                if (t.visible() && t.widget()) {
                    const QRect px(t.widget()->mapTo(f.clientArea(), QPoint(0, 0)), t.widget()->size());
                    const QWidget* pw = f.ctl("FramePosto", k).widget();
                    EXPECT_EQ(px, QRect(pw->mapTo(f.clientArea(), QPoint(0, 0)), pw->size())) << dove;
                }
            }
    }
};

TEST_F(MisureTavolo, EachBoardScalesFromItsOwnDesignClientSize)
{
    for (const Progetto& p : kProgetti) {
        const std::string nome = test::nomeDi(p.codice);
        Formmem& f = apri(p.codice, 0);
        EXPECT_DOUBLE_EQ(f.design().clientWidth, p.larghezza) << nome;
        EXPECT_DOUBLE_EQ(f.design().clientHeight, p.altezza) << nome;
        f.unload();
        for (QSize schermo : {QSize(1024, 768), QSize(1920, 1080)}) {
            setScreenSizeOverride(schermo);
            Formmem& g = apri(p.codice, 0);
            controllaScala(g, p, nome + " full screen " + std::to_string(schermo.width()));
            // At the design client size every value is its design value.
            clienteDi(g, p.larghezza, p.altezza);
            ASSERT_NEAR(g.scaleWidth(), p.larghezza, 15) << nome;
            controllaScala(g, p, nome + " at the design size");
            g.unload();
        }
    }
    // The exit confirmation takes the share of the width that the design
    // gives it: 70 % on the face-up board.
    setScreenSizeOverride(QSize(1024, 768));
    Formmem& f = apri(Codice::GGCS, 0);
    EXPECT_NEAR(f.ctl("FrameUscita").width() / f.scaleWidth(), 8055.0 / 11490.0, 0.001);
}

// The word-Flash board with a set of 4 pairs: the first deal stands on the
// 4 x 2 grid of the full-screen window; when the window system changes the
// window's size after the deal, places and tiles follow onto the grid of
// the new size, and no tile stays elsewhere.
TEST_F(MisureTavolo, FirstDealOfEightTilesStandsOnTheGridOfTheFullScreenWindow)
{
    for (QSize schermo : {QSize(1024, 768), QSize(1280, 1024)}) {
        setScreenSizeOverride(schermo);
        const std::string dove = "PS " + std::to_string(schermo.width());
        Formmem& f = apri(Codice::PS, 0, 8, 4);
        EXPECT_DOUBLE_EQ(f.width(), screenWidthTwips());
        EXPECT_DOUBLE_EQ(f.height(), screenHeightTwips());
        EXPECT_EQ(f.motore.columns(), 4);
        controllaGriglia(f, 8, dove + ", first deal");
        // The window system shrinks the window and gives it back.
        f.move(0, 0, screenWidthTwips() * 0.75, screenHeightTwips() * 0.75);
        controllaGriglia(f, 8, dove + ", smaller window");
        f.move(0, 0, screenWidthTwips(), screenHeightTwips());
        controllaGriglia(f, 8, dove + ", full screen again");
        test::click(f.ctl("mnuAvvia"));
        controllaGriglia(f, 8, dove + ", after Riavvia");
        f.unload();
    }
}

} // namespace
} // namespace zv
