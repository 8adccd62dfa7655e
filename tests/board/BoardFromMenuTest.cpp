// A game as the player meets it: chosen in the menu, names given, played to
// the end with the mouse, the prize, a new deal, and back to the menu.
#include "board/FormPremio.h"
#include "board/Tavoli.h"
#include "menu/FormMenu.h"
#include "menu/FormNomi.h"
#include "platform/forms/BarControls.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Units.h"
#include "platform/media/SoundPlayer.h"
#include "platform/system/AnsiText.h"
#include "services/Cartelle.h"
#include "services/Lingua.h"
#include "services/Partita.h"
#include "services/ProfiloUtente.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zv;

namespace {

const QByteArray kGif = QByteArray::fromHex("474946383961010001008000"
                                            "00ffffff00000021f90401000000002c00000000010001000002024401003b");

// The program folder's pictures and language, a GIF set of three pairs, the
// default player; the menu not yet shown.
void preparaMenu(test::TempEnvironment& env)
{
    for (const char* n : {"giocatore.png", "premio.png", "cursore.png", "Italiano.lng", "LangSetting.ini"})
        QFile::copy(paths::join(test::assetsFolder(), QString::fromLatin1(n)), env.program() + QString::fromLatin1(n));
    setScreenSizeOverride(QSize(1024, 768));
    resetProfilo();
    resetPartita();
    LinguaCorrente() = QStringLiteral("Italiano");
    QDir().mkpath(CartellaDatiII());
    QDir().mkpath(CartellaUtenti());
    QStringList righe;
    for (int i = 0; i < 3; ++i) {
        const QString gif = CartellaDatiII() + QStringLiteral("g%1.gif").arg(i);
        test::TempEnvironment::write(gif, kGif);
        righe << gif << gif << QString() << QString();
    }
    test::TempEnvironment::write(CartellaDatiII() + "prova.kgg", toAnsi(joinCrLf(righe)));
    SelezionaGiocatore(QStringLiteral("_predefinito"));
    SalvaProfilo();
}

// From the menu: kind 2, four tiles, the set, "Gioca", "Gioca" of the names
// dialog (FormmemGG opens).
void giocaDalMenu(FormMenu& menu)
{
    menu.show();
    test::click(menu.ctl("Option1", 2));
    test::click(menu.ctl("Option2", 4));
    test::click(menu.ctl("List2"), 0);
    test::whenModal(FormNomi::get(), [] { test::click(FormNomi::get().ctl("Command1")); });
    test::click(menu.ctl("Command1", 0));
}

void chiudi()
{
    Forms::unloadAll();
    ImpostaAttesaFinta({});
    setScreenSizeOverride(QSize());
    LinguaCorrente().clear();
}

} // namespace

TEST(BoardFromMenu, AGameFromTheMenuToThePrizeAndBack)
{
    test::TempEnvironment env;
    RecordingSoundPlayer suoni;
    ScriptedMessageBoxes messaggi;
    preparaMenu(env);
    ImpostaAttesaFinta([](double) {});

    FormMenu& menu = FormMenu::get();
    giocaDalMenu(menu);

    FormmemGG& f = FormmemGG::get();
    ASSERT_TRUE(f.isShown());
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(f.caption(), "Memory: immagine - immagine");
    EXPECT_TRUE(partita().CambioUtenteAbilitato);
    auto posti = [&](int p) {
        std::vector<int> k;
        for (int i = 0; i < board::kPosti; ++i)
            if (f.ctl("FramePosto", i).tag() == QString::number(p))
                k.push_back(i);
        return k;
    };
    bool premio = false;
    test::whenModal(FormPremio::get(), [&] {
        premio = true;
        test::click(FormPremio::get().ctl("Command1"));
    });
    for (int p = 0; p < 2; ++p) {
        const std::vector<int> k = posti(p);
        ASSERT_EQ(k.size(), 2u);
        test::click(f.ctl("FramePosto", k[0]));
        test::click(f.ctl("FramePosto", k[1]));
    }
    EXPECT_TRUE(premio);
    ASSERT_TRUE(f.isShown());
    EXPECT_EQ(f.control<StatusBarControl>("StatusBar1").panelText(1), "   mosse: 0") << "a new deal after the prize";
    EXPECT_EQ(posti(0).size(), 2u);

    test::click(f.ctl("mnuEsci"));
    test::click(f.ctl("CommandSi"));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(FormMenu::get().isShown());

    chiudi();
}

// The board's activation waits a second before its deal, handling events:
// "Esci" and "S\u00ec" taken then show the menu again and close the board. The
// menu, whose "Gioca" is still on its way, stays: the program is never left
// without a window, and the next game starts from it.
TEST(BoardFromMenu, ABoardLeftDuringItsActivationLeavesTheMenuShown)
{
    test::TempEnvironment env;
    RecordingSoundPlayer suoni;
    ScriptedMessageBoxes messaggi;
    preparaMenu(env);
    int attese = 0;
    ImpostaAttesaFinta([&](double) {
        if (attese++ > 0)
            return;
        FormmemGG& f = FormmemGG::get();
        ASSERT_TRUE(f.isShown());
        test::click(f.ctl("mnuEsci"));
        test::click(f.ctl("CommandSi"));
    });

    FormMenu& menu = FormMenu::get();
    giocaDalMenu(menu);
    ASSERT_GE(attese, 1) << "the activation did not wait";
    EXPECT_FALSE(FormmemGG::get().isLoaded());
    ASSERT_TRUE(menu.isShown()) << "no window left";
    EXPECT_EQ(Form::activeForm(), &menu);

    // The menu still works: the next game opens the board and closes it.
    test::click(menu.ctl("List2"), 0);
    test::whenModal(FormNomi::get(), [] { test::click(FormNomi::get().ctl("Command1")); });
    test::click(menu.ctl("Command1", 0));
    EXPECT_TRUE(FormmemGG::get().isShown());
    EXPECT_FALSE(menu.isLoaded());
    chiudi();
}
