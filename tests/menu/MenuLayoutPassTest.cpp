// How the menu's layout pass ends: its first part stops the pass, and leaves
// the timer on, when no option stands for the number of players; in its
// second part a step that fails is reported as a caught error and the next
// steps run.
#include "menu/MenuWindowsFixture.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Dispatch.h"
#include "support/HandlerErrors.h"

using namespace zv;
using zv::test::MenuWindows;

TEST_F(MenuWindows, WithoutAnOptionForThePlayersThePassStopsAndRunsAgain)
{
    writeProfile("anna", 2, 8);
    writeProfile("bruno", 2, 8);
    partita().NumeroGiocatori = 0;
    FormMenu& m = showMenu();
    // The first part stopped every time: the player list was never filled,
    // and the timer is still on for the next try. No error is reported.
    EXPECT_TRUE(m.ctl("Timer1").enabled());
    EXPECT_EQ(m.control<ComboControl>("Combo1").listCount(), 0);

    partita().NumeroGiocatori = 2;
    runPass(m);
    EXPECT_FALSE(m.ctl("Timer1").enabled());
    EXPECT_EQ(listEntries(m.control<ComboControl>("Combo1")), QStringList({"anna", "bruno"}));
    EXPECT_NE(m.control<OptionControl>("Option3", 1).value(), 0);
}

TEST_F(MenuWindows, AFailingStepOfTheListsIsReportedAndTheNextStepsRun)
{
    // No profile file: the pass selects no player, and reloads no profile.
    writeSet(CartellaDatiII(), "forme.kgg", 6);
    profilo().TipoMemory = 2;
    partita().NumeroGiocatori = 3;
    FormMenu& m = FormMenu::get();
    m.show();
    // A tile count with no option (a fault of the program, since the
    // profile reader keeps only the seven counts).
    profilo().NumeroTessere = 5;
    test::expectCaughtHandlerErrors(1);
    testing::internal::CaptureStderr();
    runPass(m);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("zirvano: caught error in FormMenu.selectCurrentTileCount: std::out_of_range: "
                       "FormMenu has no control Option2(5)"),
              std::string::npos)
        << err;
    // The steps before and after it ran, and the pass ended.
    EXPECT_EQ(listEntries(m.control<ListBoxControl>("List2")), QStringList({"forme.kgg"}));
    EXPECT_NE(m.control<OptionControl>("Option3", 2).value(), 0);
    EXPECT_FALSE(m.ctl("Timer1").enabled());
}
