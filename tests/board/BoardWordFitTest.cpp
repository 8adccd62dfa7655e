// The words on the two word boards, dealt on full-screen windows of two
// sizes for every tile count, in the plain and in the cursive school font,
// in lower case and in capitals: each word is drawn inside its tile, clear
// of the tile's edges by the margin, and the words are as large as the
// fitting allows.
//
// The share a word must fill: the fitting keeps the largest size at which
// the longest word is no wider than the reference and every word stands in
// its tile's room, so at one point more some word would not fit. From 12
// points up one point is at most 1/13 of the size, so the word nearest to
// its limit fills at least 12/13 (92 %) of it, less the pixels lost to
// rounding: the test asks for 85 %, which a fitting that leaves the words at
// a small part of what they may take never meets. The limit itself is at
// least 60 % of the tile at every size tested (the reference at 4 tiles on
// 1024 x 768), so the test also asks that the largest word covers half its
// tile's width or height.
#include "board/Tavoli.h"
#include "board/layout/GridLayout.h"
#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"

#include "TavoloTastiFixture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

using board::Codice;

// The words of the ready-made sets, and longer ones.
const QStringList kParolePronte = {"sole", "pesce", "stella", "cuore", "palla",    "fiore",
                                   "luna", "casa",  "albero", "mela",  "farfalla", "fungo"};
const QStringList kParoleLunghe = {"ippopotamo", "coccodrillo", "tartaruga", "scoiattolo", "pappagallo", "formica",
                                   "gufo",       "ape",         "orso",      "mucca",      "volpe",      "elefante"};

class ParoleNelleTessere : public test::TavoloTasti {
protected:
    static void SetUpTestSuite()
    {
        // The cursive school font, as the program installs it at its first
        // start.
        ASSERT_GE(QFontDatabase::addApplicationFont(test::assetsFolder() + QStringLiteral("/velto1.ttf")), 0);
        ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("velto1")));
    }

    Formmem& gioca(Codice c, const QStringList& parole, int tessere)
    {
        QStringList righe;
        for (int i = 0; i < parole.size(); ++i)
            righe << parole[i] << env.home() + QStringLiteral("/m%1.swf").arg(i) << QString() << QString();
        const QString file = env.home() + (c == Codice::PS ? "/parole.kps" : "/parole.kpg");
        test::TempEnvironment::write(file, toAnsi(joinCrLf(righe)));
        partita().FileMemoryScelto = file;
        partita().NumeroGiocatori = 1;
        profilo().NumeroTessere = static_cast<qint16>(tessere);
        profilo().ModalitaInput = 0;
        Formmem& f = test::tavoloDi(c);
        f.show();
        return f;
    }

    // The pixel rectangle of a control's widget inside the window's client
    // area.
    static QRect suSchermo(Formmem& f, const Control& c)
    {
        return {c.widget()->mapTo(f.clientArea(), QPoint(0, 0)), c.widget()->size()};
    }

    static void controllaParole(Formmem& f, int tessere, const std::string& dove)
    {
        const int coppie = tessere / 2;
        ASSERT_EQ(f.motore.columns(), layout::columnsFor(tessere)) << dove;
        const double punti = f.ctl("LabelParola1", 0).fontSize();
        EXPECT_GE(punti, board::kFontIniziale) << dove;
        QStringList captions;
        for (int i = 0; i < board::kCoppieMassime; ++i)
            captions << f.ctl("LabelParola1", i).caption();
        const int piuLunga = board::indiceParolaPiuLunga(captions);
        ASSERT_LT(piuLunga, coppie) << dove;

        const double tpp = twipsPerPixel();
        const int riferimento = static_cast<int>(std::floor(f.motore.wordWidth() / tpp));
        double coperturaMassima = 0;
        double quotaMassima = 0;
        std::string piuVicina;
        for (int i = 0; i < coppie; ++i) {
            const std::string parola = dove + " word \"" + captions[i].toStdString() + "\"";
            const Control& l = f.ctl("LabelParola1", i);
            const Control& cornice = f.ctl("FrameTessera1", i);
            ASSERT_TRUE(cornice.visible()) << parola;
            EXPECT_EQ(l.fontSize(), punti) << parola << ": one size for every word";
            EXPECT_EQ(l.font().family(), profilo().FontPrimaParola) << parola;

            // The tile as drawn, and its room: inside the border, less the
            // margin on each side.
            const QRect tessera = suSchermo(f, cornice);
            const QRect posto = suSchermo(f, f.ctl("FramePosto", f.motore.tile(i, 0).posto));
            EXPECT_EQ(tessera, posto) << parola << ": the tile lies on its place";
            const QRect interno = tessera.adjusted(1, 1, -1, -1);
            const int mx = std::max(interno.width() / 20, 2);
            const int my = std::max(interno.height() / 20, 2);
            const QRect spazio = interno.adjusted(mx, my, -mx, -my);

            // The text as the label draws it: from the label's top left
            // corner, on the baseline one ascent below it.
            const QFontMetrics fm(l.font());
            const QRect etichetta = suSchermo(f, l);
            const QRect testo = fm.boundingRect(l.caption()).translated(etichetta.topLeft() + QPoint(0, fm.ascent()));
            EXPECT_TRUE(spazio.contains(testo))
                << parola << " at " << punti << " pt: text " << testo.x() << "," << testo.y() << " " << testo.width() << "x"
                << testo.height() << " outside the room " << spazio.x() << "," << spazio.y() << " " << spazio.width() << "x"
                << spazio.height();
            // What a rounded bounding box adds at the edges is not drawn.
            EXPECT_TRUE(etichetta.left() <= testo.left() + 2 && etichetta.right() >= testo.right() - 2)
                << parola << ": the label holds its text " << etichetta.left() << "-" << etichetta.right() << " vs "
                << testo.left() << "-" << testo.right();
            coperturaMassima =
                std::max({coperturaMassima, double(testo.width()) / interno.width(), double(testo.height()) / interno.height()});
            // How near the word comes to its limits: the longest word to the
            // reference and to the tile's room, every word to the room.
            const int limite = i == piuLunga ? std::min(riferimento, spazio.width()) : spazio.width();
            const double quota = std::max(double(testo.width()) / limite, double(testo.height()) / spazio.height());
            if (quota > quotaMassima) {
                quotaMassima = quota;
                piuVicina = parola;
            }
        }
        // The word that stopped the fitting fills its limit.
        EXPECT_GE(quotaMassima, 0.85) << piuVicina << " at " << punti << " pt, the word nearest to its limit, fills "
                                      << quotaMassima << " of it";
        EXPECT_GE(coperturaMassima, 0.5) << dove << ": the largest word covers half its tile";
    }
};

TEST_F(ParoleNelleTessere, EveryWordStandsInsideItsTileAndFillsIt)
{
    for (QSize schermo : {QSize(1024, 768), QSize(1920, 1080)}) {
        setScreenSizeOverride(schermo);
        for (Codice c : {Codice::PS, Codice::PG}) {
            for (const QString& font : {QStringLiteral("Arial"), QStringLiteral("velto1")}) {
                for (bool maiuscolo : {false, true}) {
                    for (const QStringList* parole : {&kParolePronte, &kParoleLunghe}) {
                        for (int tessere : {4, 6, 8, 12, 16, 18, 24}) {
                            profilo().FontPrimaParola = font;
                            profilo().MaiuscoloPrimaParola = maiuscolo;
                            const std::string dove = std::string(test::nomeDi(c)) + " " + std::to_string(schermo.width()) + "x"
                                                     + std::to_string(schermo.height()) + " " + font.toStdString()
                                                     + (maiuscolo ? " capitals " : " lower case ") + std::to_string(tessere)
                                                     + " tiles";
                            Formmem& f = gioca(c, *parole, tessere);
                            ASSERT_DOUBLE_EQ(f.width(), screenWidthTwips()) << dove;
                            controllaParole(f, tessere, dove);
                            if (HasFatalFailure())
                                return;
                            f.unload();
                        }
                    }
                }
            }
        }
    }
}

// Where the tiles are wider than the reference, the reference alone sets the
// size, the same for every tile count; where a tile is narrower, the words
// shrink to the tile.
TEST_F(ParoleNelleTessere, TheReferenceSetsTheSizeWhereTheTileIsWiderThanIt)
{
    const QStringList farfalle(12, QStringLiteral("farfalla"));
    struct Esito {
        double punti;
        int riferimento, tessera;
    };
    auto gioco = [&](QSize schermo, int tessere) {
        setScreenSizeOverride(schermo);
        Formmem& f = gioca(Codice::PS, farfalle, tessere);
        controllaParole(f, tessere, "PS " + std::to_string(schermo.width()) + ", " + std::to_string(tessere) + " tiles");
        const Esito e{f.ctl("LabelParola1", 0).fontSize(), f.motore.wordWidth(),
                      static_cast<int>(f.ctl("FrameTessera1", 0).width())};
        f.unload();
        return e;
    };
    // On 1024 x 768 the reference is narrower than the room of the tiles of
    // 4 and of 8.
    const Esito quattro = gioco(QSize(1024, 768), 4), otto = gioco(QSize(1024, 768), 8);
    ASSERT_LT(otto.riferimento, otto.tessera * 9 / 10);
    EXPECT_EQ(quattro.punti, otto.punti);
    // On 1920 x 1080 the tiles of 24 are narrower than the reference.
    const Esito grandi = gioco(QSize(1920, 1080), 4), piccole = gioco(QSize(1920, 1080), 24);
    ASSERT_GT(piccole.riferimento, piccole.tessera);
    EXPECT_LT(piccole.punti, grandi.punti);
}

// "&Riavvia" and a new activation fit the words of the new deal afresh: the
// size of the last deal carries nothing over.
TEST_F(ParoleNelleTessere, EveryDealFitsItsOwnWords)
{
    profilo().FontPrimaParola = QStringLiteral("velto1");
    profilo().MaiuscoloPrimaParola = true;
    QStringList parole = kParolePronte;
    Formmem& f = gioca(Codice::PG, parole, 4);
    controllaParole(f, 4, "first deal");
    for (int i = 0; i < 4; ++i) {
        test::click(f.ctl("mnuAvvia"));
        controllaParole(f, 4, "after Riavvia " + std::to_string(i));
    }
}

} // namespace
} // namespace zv
