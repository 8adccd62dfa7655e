// Enter presses the focused command button: the splash's "Avvio", the
// names dialog's "Gioca", "Sì" and "No" of the menu's and the boards' exit
// confirmations, the prize window's button.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace e2e;

TEST(EnterOnButtons, SplashNamesDialogAndMenuExit)
{
    Session s;
    s.start();
    // First start's questions, then Enter on the splash.
    auto splash = s.waitProbe(
        [&](const Snapshot& x) {
            for (const DialogInfo& d : x.dialogs) {
                const auto* b = d.text.contains("cancellare") ? d.button("No") : d.button("OK");
                if (b)
                    s.click(b->rect.center());
                return false;
            }
            const ControlInfo* avvio = x.ctl("FormAvvio", "Command1");
            return x.active == "FormAvvio" && avvio && avvio->onScreen;
        },
        30s);
    ASSERT_TRUE(splash);
    ASSERT_TRUE(tabTo(s, "FormAvvio", "Command1")) << "\"Avvio\" never takes the focus";
    s.tap(XK_Return);
    auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << "Enter on \"Avvio\" did not open the menu";

    // Menu's exit confirmation: the focus starts on "Sì"; Tab to "No", Enter.
    s.clickControl(*menu, "FormMenu", "Command1", 1);
    auto open =
        s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu") && x.focusName == "CommandSi"; }, 5s);
    ASSERT_TRUE(open) << "the exit confirmation did not open with the focus on \"Sì\"";
    ASSERT_TRUE(tabTo(s, "FormMenu", "CommandNo"));
    s.tap(XK_Return);
    auto closed = s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s);
    ASSERT_TRUE(closed) << "Enter on \"No\" did not close the confirmation";
    ASSERT_TRUE(s.alive());

    // Names dialog: a name typed, Tab to "Gioca", Enter opens the board.
    menu = waitMenuReady(s);
    ASSERT_TRUE(menu);
    s.clickControl(*menu, "FormMenu", "Command1", 0);
    auto names = s.waitActive("FormNomi", 10s);
    ASSERT_TRUE(names);
    s.clickControl(*names, "FormNomi", "Text1", 0);
    s.tap(XK_b);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.ctl("FormNomi", "Command1")->enabled; }, 5s));
    ASSERT_TRUE(tabTo(s, "FormNomi", "Command1"));
    s.tap(XK_Return);
    auto board = s.waitProbe([](const Snapshot& x) { return x.active.startsWith("Formmem"); }, 20s);
    ASSERT_TRUE(board) << "Enter on the names dialog's \"Gioca\" did not start the game";
    const QString form = board->active;

    // Back to the menu through the board's confirmation, answered by Enter.
    clickMenu(s, form, {"mnuEsci"});
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, form) && x.focusName == "CommandSi"; }, 5s));
    s.tap(XK_Return);
    menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << "Enter on the board's \"Sì\" did not return to the menu";

    // Menu's "Sì" by Enter ends the program with exit code 0.
    s.clickControl(*menu, "FormMenu", "Command1", 1);
    ASSERT_TRUE(
        s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu") && x.focusName == "CommandSi"; }, 5s));
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitExit(10s)) << "Enter on \"Sì\" did not end the program";
    EXPECT_EQ(s.exitCode(), std::optional<int>(0));
    expectNoFaults(s);
}

// A board's exit confirmation answers Enter on "No" and on "Sì", in mouse
// mode, on every board: PG's focus keeper, which runs in every mode, leaves
// the focus on the confirmation while it is shown.
class BoardExitByEnter : public ::testing::TestWithParam<size_t> {};

TEST_P(BoardExitByEnter, NoThenYes)
{
    const BoardRoad& b = boards()[GetParam()];
    const QString board = b.form;
    Session s;
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    const std::set<int> dealt = placeSet(snap, board);

    clickMenu(s, board, {"mnuEsci"});
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board) && x.focusName == "CommandSi"; }, 5s))
        << "the confirmation did not open with the focus on \"Sì\"";
    ASSERT_TRUE(tabTo(s, board, "CommandNo")) << "\"No\" never takes the focus";
    s.tap(XK_Return);
    auto back = s.waitProbe([&](const Snapshot& x) { return !exitConfirmationShown(x, board); }, 5s);
    ASSERT_TRUE(back) << "Enter on \"No\" did not close the confirmation";
    EXPECT_EQ(back->active, board);
    EXPECT_EQ(placeSet(*back, board), dealt) << "the game changed under the confirmation";

    clickMenu(s, board, {"mnuEsci"});
    ASSERT_TRUE(
        s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board) && x.focusName == "CommandSi"; }, 5s));
    s.tap(XK_Return);
    ASSERT_TRUE(waitMenuReady(s)) << "Enter on \"Sì\" did not return to the menu";
    auto menu = s.probe();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->form(board)->loaded) << "the board stays loaded";
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardExitByEnter, ::testing::Values(size_t(0), size_t(1), size_t(2), size_t(3), size_t(4)),
                         [](const auto& info) { return std::string(boards()[info.param].form); });

// The prize window's button answers Enter once it is enabled, and the board
// deals a new game.
TEST(EnterOnButtons, PrizeWindow)
{
    const BoardRoad& b = boards()[3]; // FormmemGG
    const QString board = b.form;
    Session s;
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot snap = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    findPairsByMouse(s, board, 2);
    ASSERT_FALSE(HasFatalFailure());
    auto prize = s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormPremio", "Command1");
            return x.active == "FormPremio" && c && c->enabled && x.focusName == "Command1";
        },
        20s);
    ASSERT_TRUE(prize) << "the prize window did not come with its button enabled and focused";
    s.save(s.screenshot(), "prize");
    s.tap(XK_Return);
    auto again = s.waitProbe([&](const Snapshot& x) { return x.active == board && placeSet(x, board).size() == 4; }, 20s);
    ASSERT_TRUE(again) << "Enter on the prize window's button did not bring back a new game";
    EXPECT_FALSE(again->form("FormPremio")->loaded);
    expectNoFaults(s);
}
