// The five boards and the prize window driven as a user would: mouse clicks
// on the places, the status bar, the prize window, leaving during a wait.
#include "board/FormPremio.h"
#include "board/Tavoli.h"
#include "board/layout/GridLayout.h"
#include "platform/forms/BarControls.h"
#include "platform/forms/PictureControls.h"
#include "support/BrokenMark.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Units.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/system/AnsiText.h"
#include "platform/system/PointerConfinement.h"
#include "platform/system/Random.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include "TavoloTastiFixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zv;
using board::kTrovata;
using zv::test::postiDi;

namespace {

// The smallest GIF there is: one white pixel.
const QByteArray kGif = QByteArray::fromHex("474946383961010001008000"
                                            "00ffffff00000021f90401000000002c00000000010001000002024401003b");

class Board : public ::testing::Test {
protected:
    test::TempEnvironment env;
    RecordingSoundPlayer suoni;
    ScriptedMessageBoxes messaggi;
    // Holds one action for the next wait only: the fake wait set in SetUp clears it before running
    // it, so the action can queue another for the wait after, as LeavingBeforeThePrizeShowsNoPrize
    // does.
    std::function<void(double)> duranteAttesa; // runs in the next wait
    // The seconds of every wait, in order; tests clear it before the step they check and then look
    // for a given length, such as the 3-second wait that MouseGameToTheEndWithPrizeAndANewDeal
    // expects with the applause.
    std::vector<double> attese;

    // Each test starts from the same random seed, so deals repeat from run to run, on a 1024 x 768
    // screen, with a fresh profile and game and with sounds on so that played sounds can be
    // checked.
    void SetUp() override
    {
        Random::seed(7);
        setScreenSizeOverride(QSize(1024, 768));
        resetProfilo();
        resetPartita();
        profilo().SuoniAttivi = true;
        // The fake wait records the length, then moves the queued action out and clears the member
        // before calling it; an action that queues another thus reaches the following wait instead
        // of being wiped by a clear after it returns.
        ImpostaAttesaFinta([this](double s) {
            attese.push_back(s);
            if (duranteAttesa) {
                auto f = std::move(duranteAttesa);
                duranteAttesa = nullptr;
                f(s);
            }
        });
        // A language "Test" holding the keys the boards read: the five missing-set messages that
        // MissingSetFileShowsTheBoardsMessage compares against, and the status bar words.
        const QString lng =
            joinCrLf({"[Strings]", "0024=\"manca SS\"", "0025=\"mosse\"", "0026=\"coppie\"", "0030=\"manca PS\"",
                      "0031=\"punti\"", "0061=\"manca GGCS\"", "0062=\"mosse\"", "0063=\"coppie\"", "0078=\"manca GG\"",
                      "0079=\"mosse\"", "0080=\"coppie\"", "0081=\"manca PG\"", "0082=\"punti\""});
        test::TempEnvironment::write(env.program() + "Test.lng", toAnsi(lng));
        LinguaCorrente() = QStringLiteral("Test");
        // The pictures of the program folder that the boards use.
        const QString assets = test::assetsFolder();
        // Copies the pictures the boards load from the program folder into the temporary program
        // folder; copy failures are not checked.
        for (const char* nome : {"giocatore.png", "premio.png", "cursore.png"})
            QFile::copy(paths::join(assets, QString::fromLatin1(nome)), env.program() + QString::fromLatin1(nome));
    }
    // Undoes every global that SetUp changed: forms, fake wait, screen size and language, so no
    // state passes to the next test.
    void TearDown() override
    {
        Forms::unloadAll();
        ImpostaAttesaFinta({});
        setScreenSizeOverride(QSize());
        LinguaCorrente().clear();
    }

    // A set file of `coppie` records of pictures (or of words and pictures)
    // in the home folder; its path.
    QString scriviSet(const QString& nome, int coppie, bool parole = false, bool mediaMancanti = false)
    {
        // Four lines make one pair: the first face (a picture path, or "Parola<i>" for word sets),
        // the second picture, a sound name and an empty line; with two pairs and words the lines
        // run "Parola0", b0.gif, s0.wav, "", "Parola1", and so on.
        QStringList righe;
        for (int i = 0; i < coppie; ++i) {
            const QString a = env.home() + QStringLiteral("/gif/a%1.gif").arg(i);
            const QString b = env.home() + QStringLiteral("/gif/b%1.gif").arg(i);
            // With mediaMancanti the paths are written into the set but no picture files exist,
            // which the broken-picture test relies on.
            if (!mediaMancanti) {
                test::TempEnvironment::write(a, kGif);
                test::TempEnvironment::write(b, kGif);
            }
            righe << (parole ? QStringLiteral("Parola%1").arg(i) : a) << b << QStringLiteral("s%1.wav").arg(i) << QString();
        }
        const QString file = env.home() + "/" + nome;
        // The same name in a later call overwrites the earlier file, so each board in a loop reads
        // the set just written.
        test::TempEnvironment::write(file, toAnsi(joinCrLf(righe)));
        return file;
    }

    // Must run before the board is shown, since the board reads the game and profile when it
    // deals; three names are always given and giocatori picks how many play.
    void gioca(const QString& file, int tessere, int giocatori)
    {
        partita().FileMemoryScelto = file;
        partita().NumeroGiocatori = static_cast<qint16>(giocatori);
        partita().NomiGiocatori = {"Anna", "Bruno", "Carla"};
        profilo().NumeroTessere = static_cast<qint16>(tessere);
    }

    // Clicks place k; the tile under it turns only if the place is still covered and visible.
    static void clic(Formmem& f, int k) { test::click(f.ctl("FramePosto", k)); }
    // Leaves the board through its exit confirmation.
    static void esci(Formmem& f)
    {
        // The exit item opens the confirmation and its yes button closes the board.
        test::click(f.ctl("mnuEsci"));
        test::click(f.ctl("CommandSi"));
    }
};

} // namespace

// For each board 12 pairs on 24 tiles: every place stands on the grid that layoutFor gives for the
// window's size, and both tiles of each pair stand on the place the engine gave them.
TEST_F(Board, DealLaysTheGridOutAndPutsEveryTileOnItsPlace)
{
    for (board::Codice c : test::kTavoli) {
        const bool parole = c == board::Codice::PS || c == board::Codice::PG;
        gioca(scriviSet("set.kgg", 12, parole), 24, 1);
        Formmem& f = test::tavoloDi(c);
        f.show();
        ASSERT_TRUE(f.isLoaded());
        EXPECT_DOUBLE_EQ(f.width(), 15360);
        EXPECT_DOUBLE_EQ(f.height(), 11520);
        // Dereferenced without a check: a 24-tile grid at this size is expected to exist, and an
        // empty result would end the test here.
        const auto g = *layout::layoutFor(24, 15360, 11520);
        for (int k = 0; k < 24; ++k) {
            const Control& p = f.ctl("FramePosto", k);
            EXPECT_TRUE(p.visible());
            EXPECT_DOUBLE_EQ(p.left(), g.places[k].left) << k;
            EXPECT_DOUBLE_EQ(p.top(), g.places[k].top) << k;
            EXPECT_DOUBLE_EQ(p.width(), 2194);
        }
        for (int i = 0; i < 12; ++i) {
            const auto [k1, k2] = postiDi(f, i);
            for (int lato = 0; lato < 2; ++lato) {
                const Control& t = f.controlloTessera(i, lato);
                const Control& posto = f.ctl("FramePosto", f.motore.tile(i, lato).posto);
                // The tag of a place not yet found holds the index of the pair whose tile it
                // covers.
                EXPECT_TRUE(posto.tag() == QString::number(i));
                EXPECT_DOUBLE_EQ(t.left(), posto.left());
                EXPECT_DOUBLE_EQ(t.top(), posto.top());
                EXPECT_DOUBLE_EQ(t.width(), 2194);
            }
            (void)k1;
            (void)k2;
        }
        f.unload();
    }
}

// The exit question opened while the last pair's applause plays gives way
// to the prize as "No" would: the question is closed and the pointer free,
// so that the prize's button can be reached.
TEST_F(Board, AnExitQuestionOpenedDuringTheApplauseGivesWayToThePrize)
{
    // The prize window names a movie only when swf/premio.swf exists in the program folder; its
    // content is only the three bytes written here.
    QDir(env.program()).mkpath("swf");
    test::TempEnvironment::write(env.program() + "swf/premio.swf", QByteArray("FWS"));
    for (board::Codice c : test::kTavoli) {
        SCOPED_TRACE(static_cast<int>(c));
        gioca(scriviSet("set.kgg", 2, c == board::Codice::PS || c == board::Codice::PG), 4, 1);
        Formmem& f = test::tavoloDi(c);
        f.show();
        const auto a = postiDi(f, 0), b = postiDi(f, 1);
        clic(f, a.first);
        clic(f, a.second);
        bool domandaAperta = false, premio = false, confinato = true, domandaMostrata = true;
        // Queues itself again on every wait that is not 3 seconds, so it acts only in the applause
        // wait; there it opens the exit question and notes whether the frame shows and the pointer
        // is held.
        std::function<void(double)> nellApplauso = [&](double s) {
            if (s != 3.0) {
                duranteAttesa = nellApplauso;
                return;
            }
            test::click(f.ctl("mnuEsci"));
            domandaAperta = f.ctl("FrameUscita").visible() && PointerConfinement::current().has_value();
        };
        duranteAttesa = nellApplauso;
        // While the prize is shown modally, this notes whether the pointer is still held and the
        // question still shown, then clicks the prize's button so the modal loop ends.
        test::whenModal(FormPremio::get(), [&] {
            premio = true;
            confinato = PointerConfinement::current().has_value();
            domandaMostrata = f.ctl("FrameUscita").visible();
            test::click(FormPremio::get().ctl("Command1"));
        });
        clic(f, b.first);
        clic(f, b.second);
        // Drops an action still queued, so it cannot run in a wait of the next board in the loop.
        duranteAttesa = nullptr;
        EXPECT_TRUE(domandaAperta) << "the question did not open during the applause";
        EXPECT_TRUE(premio);
        EXPECT_FALSE(confinato) << "the pointer stays held in the closed question's frame";
        EXPECT_FALSE(domandaMostrata);
        f.unload();
    }
}

// For each board and one to three players: a wrong pick, both pairs found, the prize, and the new
// deal that follows it.
TEST_F(Board, MouseGameToTheEndWithPrizeAndANewDeal)
{
    QDir(env.program()).mkpath("swf");
    test::TempEnvironment::write(env.program() + "swf/premio.swf", QByteArray("FWS"));
    for (board::Codice c : test::kTavoli) {
        for (int giocatori : {1, 2, 3}) {
            const bool parole = c == board::Codice::PS || c == board::Codice::PG;
            gioca(scriviSet("set.kgg", 2, parole), 4, giocatori);
            Formmem& f = test::tavoloDi(c);
            f.show();
            StatusBarControl& barra = f.control<StatusBarControl>("StatusBar1");
            // Only the panels of the players in the game are shown: panels 1 and 2 with two
            // players, for example.
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(barra.panelVisible(i), i <= giocatori);
            // A wrong pair, then both pairs found.
            const auto a = postiDi(f, 0), b = postiDi(f, 1);
            clic(f, a.first);
            clic(f, b.first);
            EXPECT_TRUE(f.ctl("FramePosto", a.first).visible()) << "covered again";
            // With two or three players a miss passes the turn, so the next player (panel 2) finds
            // the pair; alone, panel 1 keeps it.
            const int dopoErrore = giocatori == 1 ? 0 : 1;
            EXPECT_FALSE(barra.panelPicture(dopoErrore + 1).isNull()) << "icon on the player to move";
            clic(f, a.first);
            clic(f, a.second);
            EXPECT_EQ(f.ctl("FramePosto", a.first).tag(), kTrovata);
            EXPECT_FALSE(f.ctl("FramePosto", a.first).visible());
            // Expected trailing number of the finding player's panel: 2 with one player, 1 with
            // several.
            const QString conteggio = giocatori == 1 ? "2" : "1";
            EXPECT_TRUE(barra.panelText(dopoErrore + 1).endsWith(" " + conteggio))
                << barra.panelText(dopoErrore + 1).toStdString();
            bool premio = false;
            test::whenModal(FormPremio::get(), [&] {
                premio = true;
                EXPECT_TRUE(FormPremio::get().control<FlashControl>("ShockwaveFlash1").movie().endsWith("premio.swf"));
                test::click(FormPremio::get().ctl("Command1"));
            });
            // Cleared here so the checks below see only the sounds and waits of the last pair and
            // the prize.
            suoni.clear();
            attese.clear();
            clic(f, b.first);
            clic(f, b.second);
            EXPECT_TRUE(premio);
            EXPECT_TRUE(std::any_of(suoni.played().begin(), suoni.played().end(),
                                    [](const QString& s) { return s.endsWith("applauso.wav"); }));
            EXPECT_NE(std::find(attese.begin(), attese.end(), 3.0), attese.end());
            // The board was activated again and dealt anew.
            for (int k = 0; k < 4; ++k) {
                EXPECT_TRUE(f.ctl("FramePosto", k).visible()) << "place " << k;
                EXPECT_NE(f.ctl("FramePosto", k).tag(), kTrovata);
            }
            EXPECT_FALSE(barra.panelPicture(1).isNull());
            EXPECT_TRUE(barra.panelText(1).startsWith("Anna   "));
            EXPECT_TRUE(barra.panelText(1).endsWith(" 0"));
            f.unload();
        }
    }
}

TEST_F(Board, MissingSetFileShowsTheBoardsMessage)
{
    const std::map<board::Codice, QString> testi{{board::Codice::SS, "manca SS"},
                                                 {board::Codice::PS, "manca PS"},
                                                 {board::Codice::GGCS, "manca GGCS"},
                                                 {board::Codice::GG, "manca GG"},
                                                 {board::Codice::PG, "manca PG"}};
    for (board::Codice c : test::kTavoli) {
        gioca(env.home() + "/non-esiste.kgg", 4, 1);
        // Counted from before the board opens, so exactly one message per board is expected.
        const std::size_t prima = messaggi.requests().size();
        Formmem& f = test::tavoloDi(c);
        f.show();
        ASSERT_EQ(messaggi.requests().size(), prima + 1);
        const MessageBoxRequest& r = messaggi.requests().back();
        EXPECT_EQ(r.prompt, testi.at(c));
        EXPECT_EQ(r.style, 16);
        EXPECT_EQ(r.title, "Zirvano");
        // With no set read, none of the 24 places is shown.
        for (int k = 0; k < 24; ++k)
            EXPECT_FALSE(f.ctl("FramePosto", k).visible());
        f.unload();
    }
}

// Counts the pixels of the red broken-picture mark in an image.
int rossi(const QImage& im) { return test::redMarkPixels(im); }

TEST_F(Board, MediaThatCannotBeLoadedShowABrokenPictureAndTheGameGoesOn)
{
    installSwfFlashPlayer();
    // A green cover colour, so any pixel left from a covered place shows up in the face image, and
    // a white background, checked at pixel (1,1).
    profilo().ColoreTessere = 0x00FF00; // green: a covered place
    profilo().ColoreSfondo = 0xFFFFFF;  // white background
    for (board::Codice c : test::kTavoli) {
        const std::string dove = test::nomeDi(c);
        // The third argument false gives picture paths; the fourth leaves those files unwritten,
        // so no face can be loaded.
        gioca(scriviSet("set.kgg", 2, false, true), 4, 1);
        Formmem& f = test::tavoloDi(c);
        f.show();
        const auto a = postiDi(f, 0);
        clic(f, a.first);
        clic(f, a.second);
        EXPECT_EQ(f.ctl("FramePosto", a.first).tag(), kTrovata) << dove;
        // The uncovered face of the found pair's second tile: the background
        // with the mark, never the colour of a covered place.
        Control& faccia = f.controlloTessera(0, 1);
        // (The face-up board takes a found pair away.)
        if (c != board::Codice::GGCS) {
            EXPECT_TRUE(faccia.visible() || f.animazioneTessera(0, 1)) << dove;
        }
        // SS and PS faces are read as drawn on screen, the others from the control's picture.
        const QImage im =
            c == board::Codice::SS || c == board::Codice::PS ? faccia.widget()->grab().toImage() : faccia.picture().toImage();
        ASSERT_FALSE(im.isNull()) << dove;
        EXPECT_EQ(im.pixelColor(1, 1), QColor(Qt::white)) << dove;
        // The mark must cover over 1 % of the image: a 100 x 100 face needs more than 100 red
        // pixels.
        EXPECT_GT(rossi(im), im.width() * im.height() / 100) << dove << ": the mark is in view";
        int verdi = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                verdi += im.pixelColor(x, y) == QColor(0, 255, 0);
        EXPECT_EQ(verdi, 0) << dove << ": nothing of the covered colour";
        // GG and PG keep the face image in view because the animation cannot play without its
        // media.
        if (c == board::Codice::GG || c == board::Codice::PG) {
            EXPECT_TRUE(f.ctl("Image2", 0).visible()) << dove << ": the face stays in view where the animation cannot play";
        }
        f.unload();
    }
    // Restores the default Flash player factory that installSwfFlashPlayer replaced, for later
    // tests.
    setFlashPlayerFactory(nullptr);
}

TEST_F(Board, LeavingDuringTheTurnsWaitNeitherActsNorComesBack)
{
    for (board::Codice c : {board::Codice::SS, board::Codice::GG, board::Codice::GGCS}) {
        gioca(scriviSet("set.kgg", 2), 4, 1);
        Formmem& f = test::tavoloDi(c);
        f.show();
        const auto a = postiDi(f, 0);
        clic(f, a.first);
        // Leaves the board inside the wait that follows the second pick of the pair, before the
        // board acts on that pick.
        duranteAttesa = [&](double) { esci(f); };
        suoni.clear();
        clic(f, a.second);
        EXPECT_FALSE(f.isLoaded());
        EXPECT_FALSE(f.isShown());
        // The covered boards judge after the wait; the face-up board plays
        // its effect first and then animates the pair during the wait.
        if (c != board::Codice::GGCS) {
            EXPECT_FALSE(
                std::any_of(suoni.played().begin(), suoni.played().end(), [](const QString& s) { return s.endsWith("si.wav"); }));
        }
        // The pair picked before leaving is not counted as found.
        EXPECT_EQ(f.motore.tilesFound(), 0) << "the pick stopped with the board";
        EXPECT_FALSE(FormPremio::get().isLoaded());
    }
}

TEST_F(Board, LeavingBeforeThePrizeShowsNoPrize)
{
    gioca(scriviSet("set.kgg", 2), 4, 1);
    Formmem& f = FormmemSS::get();
    f.show();
    const auto a = postiDi(f, 0), b = postiDi(f, 1);
    clic(f, a.first);
    clic(f, a.second);
    clic(f, b.first);
    // The turn's wait, then the wait before the prize: leave during the latter.
    duranteAttesa = [&](double) { duranteAttesa = [&](double) { esci(f); }; };
    clic(f, b.second);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(FormPremio::get().isLoaded());
}

TEST_F(Board, WordsShareOneFontSizeEachCentredInItsTile)
{
    for (board::Codice c : {board::Codice::PS, board::Codice::PG}) {
        gioca(scriviSet("set.kpg", 6, true), 12, 1);
        Formmem& f = test::tavoloDi(c);
        f.show();
        // The first word's size is the reference each word must share; at least 12 points.
        const double punti = f.ctl("LabelParola1", 0).fontSize();
        EXPECT_GE(punti, 12);
        for (int i = 0; i < 6; ++i) {
            const Control& l = f.ctl("LabelParola1", i);
            const Control& cornice = f.ctl("FrameTessera1", i);
            EXPECT_EQ(l.fontSize(), punti);
            // The set writes "Parola<i>", so the lower-case caption shows the word is held
            // lowered.
            EXPECT_TRUE(l.caption().startsWith("parola")) << "held in lower case";
            // Each word label sits centred in its tile frame on both axes, as board::centra
            // computes from the two sizes.
            EXPECT_EQ(l.left(), board::centra(int(cornice.width()), int(l.width())));
            EXPECT_EQ(l.top(), board::centra(int(cornice.height()), int(l.height())));
        }
        f.unload();
    }
}

TEST_F(Board, PlacesCarryTheCustomPointerOnlyInMouseModeWithoutTheSystemPointer)
{
    struct Case {
        int modo;
        bool sistema;
        int atteso;
    };
    // Only mode 0 without the system pointer gives the custom pointer; the system pointer or any
    // keyboard mode gives the default.
    for (const Case k :
         {Case{0, false, vbCustom}, Case{0, true, vbDefault}, Case{1, false, vbDefault}, Case{3, false, vbDefault}}) {
        gioca(scriviSet("set.kgg", 2), 4, 1);
        profilo().ModalitaInput = static_cast<qint16>(k.modo);
        profilo().MouseDiSistema = k.sistema;
        Formmem& f = FormmemGG::get();
        f.show();
        // All 24 places are checked, not only the 4 dealt, so places out of play carry the same
        // pointer.
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(f.ctl("FramePosto", i).mousePointer(), k.atteso) << "mode " << k.modo;
            if (k.atteso == vbCustom) {
                EXPECT_FALSE(f.ctl("FramePosto", i).mouseIcon().isNull()) << "the cursor of place 0";
            }
        }
        f.unload();
    }
}

TEST_F(Board, PrizeButtonWaitsOneSecondThenCloses)
{
    QDir(env.program()).mkpath("swf");
    FormPremio& p = FormPremio::get();
    bool disabilitato = false;
    // The single wait while the prize closes lasts one second, and the button is disabled during
    // it.
    duranteAttesa = [&](double s) {
        EXPECT_EQ(s, 1.0);
        disabilitato = !p.ctl("Command1").enabled();
    };
    bool chiuso = false;
    test::whenModal(p, [&] {
        EXPECT_TRUE(p.ctl("Command1").enabled());
        // The swf folder is made empty above, so no movie is named.
        EXPECT_TRUE(p.control<FlashControl>("ShockwaveFlash1").movie().isEmpty()) << "no movie in an empty folder";
        test::click(p.ctl("Command1"));
        chiuso = true;
    });
    // Returns after the click in whenModal has closed the window, so the flags can be checked
    // here.
    p.showModal();
    EXPECT_TRUE(disabilitato);
    EXPECT_TRUE(chiuso);
    EXPECT_FALSE(p.isLoaded());
}

TEST_F(Board, SetIsReadByTheFieldRulesQuotesCommasAndACutShortLastRecord)
{
    const QString file = env.home() + "/virgole.kps";
    // Leading spaces are dropped, a quoted field keeps its comma and loses the text after its
    // closing quote, an unquoted comma splits one line into two fields, and all fields are
    // lowered: "Cane,C:\X\B.swf" gives "cane" and "c:\x\b.swf".
    test::TempEnvironment::write(
        file, toAnsi(joinCrLf({"  \"Ciao, Mondo\" resto", "C:\\X\\A.swf", "", "", "Cane,C:\\X\\B.swf", "s.wav", "", "Gatto"})));
    gioca(file, 12, 1);
    Formmem& f = FormmemPS::get();
    f.show();
    const auto& e = f.motore.records();
    ASSERT_EQ(f.motore.pairsRead(), 3);
    EXPECT_EQ(e[0], (board::Record{"ciao, mondo", "c:\\x\\a.swf", "", ""}));
    EXPECT_EQ(e[1], (board::Record{"cane", "c:\\x\\b.swf", "s.wav", ""}));
    EXPECT_EQ(e[2], (board::Record{"gatto", "", "", ""})) << "a record cut short reads empty fields";
    // Twelve tiles were asked for but only three pairs exist, so the count is lowered to 6.
    EXPECT_EQ(profilo().NumeroTessere, 6) << "three pairs: the count is lowered to 6";
    f.unload();
}

TEST_F(Board, ASetOfMoreThan1001RecordsDealsFromTheFirst1001)
{
    QStringList righe;
    // 1200 word records, each with three empty fields, so only the read limit decides how many are
    // taken.
    for (int i = 0; i < 1200; ++i)
        righe << QStringLiteral("parola%1").arg(i) << QString() << QString() << QString();
    const QString file = env.home() + "/lungo.kpg";
    test::TempEnvironment::write(file, toAnsi(joinCrLf(righe)));
    gioca(file, 24, 1);
    Formmem& f = FormmemPG::get();
    f.show();
    EXPECT_EQ(f.motore.pairsRead(), 1001);
    EXPECT_EQ(f.motore.records().back()[0], "parola1000");
    for (int i = 0; i < 12; ++i)
        EXPECT_LE(f.ctl("LabelParola1", i).caption().mid(6).toInt(), 1000);
    f.unload();
}

TEST_F(Board, TimersAfterTheActivationFollowTheInputMode)
{
    // Timer2 (the focus step) by board and mode 0..3; GGCS has none.
    const std::map<board::Codice, std::array<bool, 4>> timer2{{board::Codice::SS, {true, true, true, true}},
                                                              {board::Codice::PS, {false, true, true, true}},
                                                              {board::Codice::GG, {false, false, false, true}},
                                                              {board::Codice::PG, {true, true, true, true}}};
    // Every board in every input mode, with scanning speed 6, checked just after the board is
    // shown.
    for (board::Codice c : test::kTavoli) {
        for (int modo = 0; modo < 4; ++modo) {
            gioca(scriviSet("set.kgg", 2), 4, 1);
            profilo().ModalitaInput = static_cast<qint16>(modo);
            profilo().VelocitaScansione = 6;
            Formmem& f = test::tavoloDi(c);
            f.show();
            if (c != board::Codice::GGCS) {
                EXPECT_EQ(f.ctl("Timer2").enabled(), timer2.at(c)[modo]) << "mode " << modo;
            }
            // Timer1 runs only in mode 2, the automatic scanning mode, with a 1500 ms interval at
            // speed 6.
            EXPECT_EQ(f.ctl("Timer1").enabled(), modo == 2) << "mode " << modo;
            if (modo == 2) {
                EXPECT_EQ(f.control<TimerControl>("Timer1").interval(), 1500);
            }
            f.unload();
        }
    }
}

// Reads the language files shipped in the assets folder, not the test language of the Board
// fixture.
TEST(BoardTexts, ShippedLanguageFilesHoldTheBoardsTexts)
{
    test::TempEnvironment env;
    paths::setProgramFolder(test::assetsFolder());
    // A language whose file is not shipped is skipped, not failed.
    for (const QString lingua : {"Italiano", "English"}) {
        if (!QFile::exists(paths::join(test::assetsFolder(), lingua + ".lng")))
            continue;
        LinguaCorrente() = lingua;
        // The same keys that SetUp writes for the test language must all have text in each shipped
        // language.
        for (const char* k :
             {"0024", "0025", "0026", "0030", "0031", "0061", "0062", "0063", "0078", "0079", "0080", "0081", "0082"})
            EXPECT_FALSE(TestoLingua(QString::fromLatin1(k)).isEmpty()) << lingua.toStdString() << " " << k;
        // Each board's restart item and the prize window's title must have a caption in the
        // language file.
        for (const char* w : {"FormmemSS", "FormmemPS", "FormmemGGCS", "FormmemGG", "FormmemPG"})
            EXPECT_FALSE(LeggiIni(FileLingua(), QString::fromLatin1(w), QStringLiteral("mnuAvvia.Caption")).isEmpty())
                << lingua.toStdString() << " " << w;
        EXPECT_FALSE(LeggiIni(FileLingua(), QStringLiteral("FormPremio"), QStringLiteral("FormPremio.Caption")).isEmpty());
    }
    LinguaCorrente().clear();
}
