// The exit confirmations from the keyboard, with real keys: the focus starts
// on "Sì"; Tab, Shift+Tab and the arrow keys go round "No" and "Sì" and
// never leave the confirmation, nor move anything behind it; Escape answers
// no; Enter answers the focused choice.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>

using namespace e2e;

namespace {

// Sends the keys, each followed by the choice that must then hold the focus;
// a key that moves it elsewhere (or nowhere) fails at once.
void walk(Session& s, const QString& form, const std::vector<std::pair<std::vector<unsigned long>, const char*>>& keys)
{
    for (const auto& [chord, focus] : keys) {
        s.chord(chord);
        auto at = s.waitProbe([&](const Snapshot& x) { return x.focusForm == form && x.focusName == focus; }, 3s);
        auto now = s.probe();
        ASSERT_TRUE(at) << "after key " << chord.back() << " the focus is on "
                        << (now ? now->focusForm + "." + now->focusName : QString("?")).toStdString() << ", not " << focus;
        ASSERT_TRUE(exitConfirmationShown(*at, form));
    }
}

const std::vector<std::pair<std::vector<unsigned long>, const char*>> kRound = {
    {{XK_Tab}, "CommandNo"},  {{XK_Tab}, "CommandSi"},   {{XK_Tab}, "CommandNo"},  {{XK_Shift_L, XK_Tab}, "CommandSi"},
    {{XK_Left}, "CommandNo"}, {{XK_Right}, "CommandSi"}, {{XK_Down}, "CommandNo"}, {{XK_Up}, "CommandSi"},
};

// The pointer is free: it reaches the screen's top left corner.
bool pointerFree(Session& s)
{
    s.move(0, 0);
    return waitFor([&] { return s.pointer() == QPoint(0, 0); }, 2s);
}

// The colours of a board's places, which are shown, and the place the
// highlight frame stands around (-1: none): what the board's cursor and
// picks change.
std::map<int, std::pair<unsigned, bool>> placesState(const Snapshot& x, const QString& board)
{
    std::map<int, std::pair<unsigned, bool>> m;
    for (const ControlInfo* p : x.members(board, "FramePosto"))
        m[p->index] = {p->backColor, p->onScreen};
    m[-1] = {unsigned(framedPlace(x, board)), true};
    return m;
}

} // namespace

TEST(ExitKeys, MenuConfirmation)
{
    Session s;
    Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    s.clickControl(menu, "FormMenu", "Command1", 1);
    auto open =
        s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu") && x.focusName == "CommandSi"; }, 5s);
    ASSERT_TRUE(open) << "the confirmation did not open with the focus on \"Sì\"";
    walk(s, "FormMenu", kRound);
    ASSERT_FALSE(HasFatalFailure());
    s.save(s.screenshot(), "round");
    // The menu's choices behind it are as they were.
    auto after = s.probe();
    ASSERT_TRUE(after);
    for (const char* group : {"Option1", "Option2", "Option3"})
        for (const ControlInfo* o : open->members("FormMenu", group))
            EXPECT_EQ(after->ctl("FormMenu", group, o->index)->value, o->value) << group << "(" << o->index << ")";

    s.tap(XK_Escape);
    auto closed = s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s);
    ASSERT_TRUE(closed) << "Escape did not answer no";
    EXPECT_TRUE(pointerFree(s)) << "the pointer is still held after Escape";
    ASSERT_TRUE(s.alive());

    // Tab to "No", Enter: no. Again, Enter on "Sì": the program ends.
    auto ready = waitMenuReady(s);
    ASSERT_TRUE(ready);
    s.clickControl(*ready, "FormMenu", "Command1", 1);
    ASSERT_TRUE(
        s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu") && x.focusName == "CommandSi"; }, 5s));
    walk(s, "FormMenu", {{{XK_Tab}, "CommandNo"}});
    ASSERT_FALSE(HasFatalFailure());
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s)) << "Enter on \"No\"";
    ASSERT_TRUE(s.alive());
    s.clickControl(*ready, "FormMenu", "Command1", 1);
    ASSERT_TRUE(
        s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu") && x.focusName == "CommandSi"; }, 5s));
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitExit(10s)) << "Enter on \"Sì\" did not end the program";
    EXPECT_EQ(s.exitCode(), std::optional<int>(0));
    expectNoFaults(s);
}

// The boards in keyboard mode, where the arrow keys and Enter also drive the
// board and its focus keeper runs: a movie board and two picture boards,
// one of which takes its keys at the window.
struct BoardKeys {
    size_t board;
    int mode;
};

class ExitKeysOnBoard : public ::testing::TestWithParam<BoardKeys> {};

TEST_P(ExitKeysOnBoard, KeysStayInsideEscapeAnswersNoEnterAnswers)
{
    const BoardRoad& b = boards()[GetParam().board];
    const QString board = b.form;
    Session s;
    startWithProfile(s, {{kModalitaInput, std::to_string(GetParam().mode)},
                         {kNumeroTessere, "4"},
                         {kSuoniAttivi, "False"},
                         {kUsaRiquadro, "False"}});
    ASSERT_FALSE(HasFatalFailure());
    Snapshot game = startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    // Let the board settle on its first highlight.
    auto settled = s.waitProbe([&](const Snapshot& x) { return x.active == board && placesEnabled(x, board); }, 10s);
    ASSERT_TRUE(settled);

    clickMenu(s, board, {"mnuEsci"});
    auto open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board) && x.focusName == "CommandSi"; }, 5s);
    ASSERT_TRUE(open) << "the confirmation did not open with the focus on \"Sì\"";
    const auto before = placesState(*open, board);
    walk(s, board, kRound);
    ASSERT_FALSE(HasFatalFailure());
    // Half a second more: the focus keeper would have taken the focus back.
    waitFor([] { return false; }, 500ms);
    auto still = s.probe();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->focusName, "CommandSi") << "the focus left the confirmation";
    EXPECT_EQ(placesState(*still, board), before) << "the keys moved or picked on the board behind";

    s.tap(XK_Escape);
    auto closed = s.waitProbe([&](const Snapshot& x) { return !exitConfirmationShown(x, board); }, 5s);
    ASSERT_TRUE(closed) << "Escape did not answer no";
    EXPECT_EQ(closed->active, board);
    EXPECT_TRUE(pointerFree(s)) << "the pointer is still held after Escape";
    EXPECT_EQ(placesState(*closed, board), before);

    // Tab to "No", Enter: no, and no place picked by that Enter.
    clickMenu(s, board, {"mnuEsci"});
    ASSERT_TRUE(
        s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board) && x.focusName == "CommandSi"; }, 5s));
    walk(s, board, {{{XK_Tab}, "CommandNo"}});
    ASSERT_FALSE(HasFatalFailure());
    s.tap(XK_Return);
    auto answered = s.waitProbe([&](const Snapshot& x) { return !exitConfirmationShown(x, board); }, 5s);
    ASSERT_TRUE(answered) << "Enter on \"No\" did not answer";
    waitFor([] { return false; }, 500ms);
    auto calm = s.probe();
    ASSERT_TRUE(calm);
    EXPECT_EQ(placesState(*calm, board), before) << "Enter on \"No\" also acted on the board";

    // The keys are the board's again: an arrow moves its highlight.
    s.tap(XK_Right);
    EXPECT_TRUE(s.waitProbe([&](const Snapshot& x) { return placesState(x, board) != before; }, 5s))
        << "the board takes no key after the confirmation";

    // Enter on "Sì" leads back to the menu.
    clickMenu(s, board, {"mnuEsci"});
    ASSERT_TRUE(
        s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board) && x.focusName == "CommandSi"; }, 5s));
    s.tap(XK_Return);
    EXPECT_TRUE(waitMenuReady(s)) << "Enter on \"Sì\" did not return to the menu";
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, ExitKeysOnBoard, ::testing::Values(BoardKeys{0, 3}, BoardKeys{2, 3}, BoardKeys{4, 3}),
                         [](const auto& info) { return std::string(boards()[info.param.board].form); });
