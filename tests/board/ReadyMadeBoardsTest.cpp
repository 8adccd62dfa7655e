// The ready-made sets after the first-start copy fill every board at every
// tile count: the menu lists them whatever count is chosen, and each board
// deals all its tiles from them without lowering the count.
#include "board/Tavoli.h"
#include "menu/FormMenu.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Units.h"
#include "platform/media/SoundPlayer.h"
#include "services/Cartelle.h"
#include "services/MemoryPronti.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <functional>

using namespace zv;

namespace {

// The tile counts every board is tried at, up to the 24 places a board has; each is even, so a
// full deal at n tiles holds n / 2 pairs.
const int kConteggi[] = {4, 6, 8, 12, 16, 18, 24};

// Each test runs in a fresh temporary environment where the shipped ready-made sets have been
// copied into the program folder and the first-start install has already run.
class ReadyMadeBoards : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString origine = test::assetsFolder() + QStringLiteral("/memorypronti");
        // Every file under the assets' memorypronti folder, subfolders included, goes to the same
        // relative path under the program's memorypronti folder, where the install step looks for
        // it.
        QDirIterator it(origine, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            ASSERT_TRUE(test::TempEnvironment::write(env.program() + "memorypronti/" + QDir(origine).relativeFilePath(file),
                                                     test::TempEnvironment::read(file)));
        }
        // The three pictures are copied without checking the result, unlike the sets above.
        for (const char* n : {"giocatore.png", "premio.png", "cursore.png"})
            QFile::copy(paths::join(test::assetsFolder(), QString::fromLatin1(n)), env.program() + QString::fromLatin1(n));
        setScreenSizeOverride(QSize(1024, 768));
        // Waits return at once, and TearDown hands over an empty function again.
        ImpostaAttesaFinta([](double) {});
        resetProfilo();
        resetPartita();
        ASSERT_TRUE(PreparaCartelle().ok());
        SelezionaGiocatore(QStringLiteral("_predefinito"));
        // A No is scripted for the question the first start may ask; the deal test allows at most
        // this one request.
        messaggi.answer(vbNo);
        InstallaMemoryPronti();
        // The flag shows the install ran, and SalvaProfilo keeps it in the saved profile.
        ASSERT_TRUE(profilo().MemoryProntiInstallati);
        SalvaProfilo();
    }
    void TearDown() override
    {
        ImpostaAttesaFinta({});
        setScreenSizeOverride(QSize());
    }

    test::TempEnvironment env;
    RecordingSoundPlayer suoni;
    ScriptedMessageBoxes messaggi;
};

// A set path relative to the data folder, the board's name for the trace, and a function that
// returns that board's form.
struct Tavolo {
    const char* set;
    const char* board;
    std::function<Form&()> get;
};

} // namespace

TEST_F(ReadyMadeBoards, TheMenuListsThemAtEveryTileCount)
{
    // For each kind chosen with Option1, the sets the list must show at every tile count; kind 2
    // lists the kgg set as well as the kss one.
    const std::map<int, QStringList> perTipo{
        {0, {"immagini uguali.kgg"}},
        {1, {"parole e filmati.kps", "animali e cose.kpg"}},
        {2, {"filmati uguali.kss", "immagini uguali.kgg"}},
    };
    FormMenu& menu = FormMenu::get();
    menu.show();
    for (const auto& [tipo, attesi] : perTipo)
        for (int n : kConteggi) {
            SCOPED_TRACE(testing::Message() << "kind " << tipo << ", " << n << " tiles");
            test::click(menu.ctl("Option1", tipo));
            // Option2 is indexed by the tile count itself, so the next check fails if the click
            // chose any other count.
            test::click(menu.ctl("Option2", n));
            EXPECT_EQ(profilo().NumeroTessere, n);
            QStringList elencati;
            for (int i = 0; i < menu.control<ListBoxControl>("List2").listCount(); ++i)
                elencati << menu.control<ListBoxControl>("List2").list(i);
            for (const QString& set : attesi)
                EXPECT_TRUE(elencati.contains(set, Qt::CaseInsensitive))
                    << set.toStdString() << " in " << elencati.join(", ").toStdString();
        }
    menu.unload();
}

TEST_F(ReadyMadeBoards, EveryBoardDealsAllItsTilesFromThem)
{
    const Tavolo tavoli[] = {
        {"pi/animali e cose.kpg", "FormmemPG", []() -> Form& { return FormmemPG::get(); }},
        {"pi/parole e filmati.kps", "FormmemPS", []() -> Form& { return FormmemPS::get(); }},
        {"ii/immagini uguali.kgg", "FormmemGG", []() -> Form& { return FormmemGG::get(); }},
        {"ii/immagini uguali.kgg", "FormmemGGCS", []() -> Form& { return FormmemGGCS::get(); }},
        {"ii/filmati uguali.kss", "FormmemSS", []() -> Form& { return FormmemSS::get(); }},
    };
    for (const Tavolo& t : tavoli)
        for (int n : kConteggi) {
            SCOPED_TRACE(testing::Message() << t.board << " on " << t.set << ", " << n << " tiles");
            // The count and the set are set before show because the board deals when shown; the
            // check after show fails if the board lowered the count for want of items.
            profilo().NumeroTessere = n;
            partita().FileMemoryScelto = CartellaDati() + QString::fromLatin1(t.set);
            Form& f = t.get();
            f.show();
            EXPECT_EQ(profilo().NumeroTessere, n) << "the set fills the board";
            std::map<QString, int> tessere;
            // All 24 places are scanned, and each visible one is counted under its tag: at 12
            // tiles, six tags seen twice each give 12 tiles and 6 pairs.
            for (int k = 0; k < 24; ++k) {
                Control& posto = f.ctl("FramePosto", k);
                if (posto.visible())
                    ++tessere[posto.tag()];
            }
            int inGioco = 0;
            for (const auto& [tag, quante] : tessere) {
                EXPECT_EQ(quante, 2) << "pair " << tag.toStdString();
                inGioco += quante;
            }
            EXPECT_EQ(inGioco, n);
            EXPECT_EQ(static_cast<int>(tessere.size()), n / 2);
            EXPECT_TRUE(messaggi.requests().size() <= 1) << "no message beside the first-start question";
            f.unload();
        }
}
