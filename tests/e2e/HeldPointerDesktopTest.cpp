// The pointer held where the names dialog and the menu's exit confirmation
// are drawn, on the desktops people run: a Wayland session (Weston, the
// program on its XWayland) played by mouse up to the game's start, and plain
// X11 under a window manager (openbox), which frames the names dialog after
// it is shown. Each held rectangle is reached at its four corners and never
// left.
#include "Flows.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace e2e;

namespace {

// Where the program's X server has the pointer.
QPoint pointer(Session& s) { return s.programPointer(); }

// Moves the pointer to `to` and returns where it comes to rest: the same
// place in two readings a little apart.
QPoint restAfterMove(Session& s, QPoint to)
{
    s.move(to.x(), to.y());
    QPoint last(-1, -1), now;
    waitFor(
        [&] {
            now = pointer(s);
            const bool same = now == last;
            last = now;
            return same && now == to;
        },
        1500ms, 100ms);
    return now;
}

// The pointer reaches each corner of `held` (2 px inside) and, sent past
// the corner, stays inside.
void checkHeld(Session& s, const QRect& held, const std::string& what)
{
    ASSERT_FALSE(held.isEmpty()) << what;
    const QRect inner = held.adjusted(2, 2, -2, -2);
    const QPoint corners[] = {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()};
    const QPoint outward[] = {{-60, -60}, {60, -60}, {-60, 60}, {60, 60}};
    for (int i = 0; i < 4; ++i) {
        const QPoint at = restAfterMove(s, corners[i]);
        EXPECT_EQ(at, corners[i]) << what << ": corner " << i << " of " << held.x() << "," << held.y() << " " << held.width()
                                  << "x" << held.height() << " is out of reach";
        const QPoint past = corners[i] + outward[i];
        const QPoint kept = restAfterMove(s, past);
        EXPECT_TRUE(held.contains(kept)) << what << ": sent to " << past.x() << "," << past.y() << ", the pointer is at "
                                         << kept.x() << "," << kept.y() << ", outside the held rectangle";
    }
}

// What the names dialog holds: its whole window, frame included.
QRect namesRect(const Snapshot& x)
{
    const FormInfo* f = x.form("FormNomi");
    return f->frame.isEmpty() ? f->rect : f->frame;
}

// The names dialog's own colour.
const QColor kNamesColour = fromColorRef(0xFFC0FF);

// The smallest rectangle holding every pixel of `colour` on the screen.
QRect drawnArea(const QImage& shot, const QColor& colour)
{
    const QRgb want = colour.rgb() & 0xffffff;
    int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            if ((row[x] & 0xffffff) == want) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Opens the names dialog from the ready menu and waits until it is placed.
std::optional<Snapshot> openNames(Session& s, const Snapshot& menu)
{
    s.clickControl(menu, "FormMenu", "Command1", 0);
    // Placed, and no longer moving for a quarter of a second: the window
    // manager frames and places it after it is shown.
    QRect last;
    auto since = std::chrono::steady_clock::now();
    auto placed = s.waitProbe(
        [&](const Snapshot& x) {
            if (x.active != "FormNomi" || !x.shown("FormNomi"))
                return false;
            const auto now = std::chrono::steady_clock::now();
            if (namesRect(x) != last) {
                last = namesRect(x);
                since = now;
            }
            return now - since >= 250ms;
        },
        onThisMachine(15s));
    if (!placed || s.waylandDisplay().empty())
        return placed;
    // A compositor places a dialog of another window itself, and its X
    // server learns that place a moment later (on a loaded machine, well
    // after the window stood still where the program put it). Placed is
    // where the dialog's own colour covers exactly the client area the X
    // server has, and the pointer, brought to the dialog's centre as the X
    // server has it, arrives there.
    return s.waitProbe(
        [&](const Snapshot& x) {
            if (x.active != "FormNomi" || !x.shown("FormNomi"))
                return false;
            if (drawnArea(s.screenshot(), kNamesColour) != x.form("FormNomi")->rect)
                return false;
            const QPoint centre = namesRect(x).center();
            return restAfterMove(s, centre) == centre;
        },
        onThisMachine(15s));
}

// The menu's exit confirmation by mouse: "Esci", the held frame reached at
// its corners, "No". Returns the menu ready again.
std::optional<Snapshot> menuConfirmation(Session& s, const Snapshot& menu)
{
    s.clickControl(menu, "FormMenu", "Command1", 1);
    auto frame = s.waitProbe([](const Snapshot& x) { return exitConfirmationShown(x, "FormMenu"); }, 10s);
    if (!frame) {
        ADD_FAILURE() << "the menu's exit confirmation did not open";
        return std::nullopt;
    }
    checkHeld(s, frame->ctl("FormMenu", "FrameUscita")->rect, "menu's exit confirmation");
    s.clickControl(*frame, "FormMenu", "CommandNo");
    if (!s.waitProbe([](const Snapshot& x) { return !exitConfirmationShown(x, "FormMenu"); }, 5s)) {
        ADD_FAILURE() << "\"No\" did not close the menu's exit confirmation";
        return std::nullopt;
    }
    return waitMenuReady(s);
}

// A board's exit confirmation by mouse: "Esci" in the menu bar, the held
// frame reached at its corners, then "Sì" or "No" clicked. True once the
// confirmation has closed.
bool boardConfirmation(Session& s, const QString& board, bool yes)
{
    clickMenu(s, board, {"mnuEsci"});
    auto open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board); }, 10s);
    if (!open) {
        ADD_FAILURE() << "the board's exit confirmation did not open: " << describe(s);
        return false;
    }
    s.save(s.screenshot(), yes ? "board-question-yes" : "board-question-no");
    checkHeld(s, open->ctl(board, "FrameUscita")->rect, "board's exit confirmation");
    const QString choice = yes ? "CommandSi" : "CommandNo";
    // Under a compositor the press can come before the program's X server
    // has the pointer on the button (the compositor passes the pointer on
    // late on a loaded machine): while the program answers with the
    // confirmation still open and the choice still on screen, a user looks
    // again and clicks it where it stands. "Sì" takes the board down and
    // shows the menu, which a loaded machine does late.
    for (int click = 0; click < 3; ++click) {
        s.clickControl(*open, board, choice);
        if (s.waitProbe([&](const Snapshot& x) { return !exitConfirmationShown(x, board); }, onThisMachine(5s)))
            return true;
        auto still = s.probe();
        if (!still || !exitConfirmationShown(*still, board) || !still->ctl(board, choice)->onScreen)
            break;
        open = still;
    }
    ADD_FAILURE() << (yes ? "\"Sì\"" : "\"No\"") << " did not close the board's exit confirmation; the pointer is at "
                  << s.programPointer().x() << "," << s.programPointer().y() << ": " << describe(s);
    return false;
}

const std::map<int, std::string> kMouseGame = {{kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}};

// The board's exit confirmation opened by mouse as soon as the board fills
// the screen after "Gioca" (on the boards that wait a second before they
// deal, during that wait), then waited on until the deal has come. Returns
// the snapshot after the deal with the confirmation open; `beforeDeal`
// tells whether it opened before the places were in view.
std::optional<Snapshot> questionAtStart(Session& s, const BoardRoad& b, bool& beforeDeal)
{
    const QString board = b.form;
    if (!playFromMenu(s, b))
        return std::nullopt;
    std::optional<Snapshot> open;
    // A click sent while the window still grows to the screen may land
    // where the entry was: it is sent again from where the entry is now.
    for (int click = 0; click < 3 && !open; ++click) {
        auto ready = s.waitProbe(
            [&](const Snapshot& x) {
                const ControlInfo* esci = x.ctl(board, "mnuEsci");
                const FormInfo* f = x.form(board);
                return x.active == board && f && f->rect.width() == s.screenWidth() && esci && esci->onScreen && esci->enabled;
            },
            onThisMachine(15s));
        if (!ready) {
            ADD_FAILURE() << board.toStdString() << " did not fill the screen: " << describe(s);
            return std::nullopt;
        }
        s.clickControl(*ready, board, "mnuEsci");
        open = s.waitProbe([&](const Snapshot& x) { return exitConfirmationShown(x, board); }, 2s);
    }
    if (!open) {
        ADD_FAILURE() << "the board's exit confirmation did not open: " << describe(s);
        return std::nullopt;
    }
    beforeDeal = placesInView(*open, board).empty();
    auto dealt = s.waitProbe([&](const Snapshot& x) { return !placesInView(x, board).empty(); }, onThisMachine(15s));
    if (!dealt) {
        ADD_FAILURE() << "the board dealt nothing behind its exit confirmation: " << describe(s);
        return std::nullopt;
    }
    return dealt;
}

// The exit confirmation stands in front of the places: the band of the frame
// above its two choices shows the frame's own colour, wherever places lie
// beneath it.
void expectQuestionInFront(Session& s, const Snapshot& x, const QString& board)
{
    const ControlInfo* frame = x.ctl(board, "FrameUscita");
    const ControlInfo* no = x.ctl(board, "CommandNo");
    ASSERT_TRUE(frame && no);
    const QRect band(frame->rect.left() + 4, frame->rect.top() + 4, frame->rect.width() - 8,
                     no->rect.top() - frame->rect.top() - 8);
    ASSERT_GT(band.height(), 10);
    bool covered = false;
    for (const ControlInfo* p : placesInView(x, board))
        covered = covered || p->rect.intersects(band);
    ASSERT_TRUE(covered) << "no place lies beneath the confirmation: the case shows nothing";
    const QImage shot = s.screenshot();
    s.save(shot, "question-after-deal");
    const int own = countPixels(shot, band, fromColorRef(frame->backColor), 8);
    EXPECT_GE(own, band.width() * band.height() * 95 / 100)
        << "the places came over the exit confirmation: " << own << " of " << band.width() * band.height()
        << " pixels above its choices are its colour";
}

// Mouse play, the places red and the board's ground cyan, so that a place
// over the confirmation shows.
const std::map<int, std::string> kMouseGameColoured = {
    {kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}, {kColoreTessere, "255"}, {kColoreSfondo, "16776960"}};

class HeldPointerBoard : public ::testing::TestWithParam<size_t> {};

} // namespace

// Weston with XWayland, all by mouse: the menu's exit confirmation, the
// names dialog (its box clicked, a name typed, "Gioca" clicked), a pair
// found on the board, the board's exit confirmation answered "No" and then
// "Sì"; each held rectangle reached at its corners and kept.
TEST(HeldPointerDesktop, WestonXWaylandByMouse)
{
    Session s({.weston = true});
    Snapshot start = startWithProfile(s, kMouseGame);
    ASSERT_FALSE(HasFatalFailure());
    auto again = menuConfirmation(s, start);
    ASSERT_TRUE(again);
    const Snapshot menu = *again;
    // The picture board (immagini uguali): its set lies in the program folder.
    const BoardRoad& b = boards()[0];
    const QString board = b.form;
    // The menu's kind and set, by mouse, as startGame does; then the names
    // dialog by hand.
    s.clickControl(menu, "FormMenu", "Option1", b.kind);
    auto listed = s.waitProbe(
        [&](const Snapshot& x) {
            const ControlInfo* l = x.ctl("FormMenu", "List2");
            if (!l)
                return false;
            for (int i = 0; i < l->items.size(); ++i)
                if (l->items[i].endsWith(QStringLiteral(".") + b.ext, Qt::CaseInsensitive) && !l->itemRects[size_t(i)].isEmpty())
                    return true;
            return false;
        },
        10s);
    ASSERT_TRUE(listed);
    const ControlInfo* list = listed->ctl("FormMenu", "List2");
    for (int i = 0; i < list->items.size(); ++i)
        if (list->items[i].endsWith(QStringLiteral(".") + b.ext, Qt::CaseInsensitive)) {
            s.click(list->itemRects[size_t(i)].center());
            break;
        }
    auto ready = s.waitProbe([](const Snapshot& x) { return x.ctl("FormMenu", "List2")->listIndex >= 0; }, 5s);
    ASSERT_TRUE(ready) << "no set picked";

    auto names = openNames(s, *ready);
    ASSERT_TRUE(names) << "the names dialog did not open: " << describe(s);
    s.save(s.screenshot(), "names");
    checkHeld(s, namesRect(*names), "names dialog");
    s.clickControl(*names, "FormNomi", "Text1", 0);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.focusForm == "FormNomi" && x.focusName == "Text1"; }, 5s))
        << "a click on the name box does not give it the focus";
    // The click puts the caret where it lands; the box is emptied by keys.
    s.chord({XK_Control_L, XK_a});
    s.tap(XK_BackSpace);
    for (unsigned long k : {XK_l, XK_i, XK_a})
        s.tap(k);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.ctl("FormNomi", "Text1", 0)->caption == "lia"; }, 5s))
        << "the name typed is not in the box: " << describe(s);
    s.clickControl(*names, "FormNomi", "Command1");
    auto game = s.waitActive(board, 20s);
    ASSERT_TRUE(game) << "\"Gioca\" did not start the game: " << describe(s);
    // The pointer is free again: it reaches the screen's far corner.
    const QPoint far(s.screenWidth() - 3, s.screenHeight() - 3);
    EXPECT_EQ(restAfterMove(s, far), far) << "the pointer is still held on the board";
    s.save(s.screenshot(), "board");
    // A pair found by clicking its two places.
    findPairsByMouse(s, board, 1);
    ASSERT_FALSE(HasFatalFailure());
    // The board's exit confirmation by mouse: held where drawn, "No" goes
    // on with the game, then "Sì" returns to the menu.
    ASSERT_TRUE(boardConfirmation(s, board, false));
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.active == board && placesEnabled(x, board); }, 5s))
        << "the game does not go on after \"No\": " << describe(s);
    ASSERT_TRUE(boardConfirmation(s, board, true));
    ASSERT_TRUE(waitMenuReady(s)) << "\"Sì\" did not return to the menu: " << describe(s);
    EXPECT_EQ(restAfterMove(s, far), far) << "the pointer is still held at the menu";
    expectNoFaults(s);
}

// Weston with XWayland: the desktop's window switcher (Super+Tab) does not
// hide the names dialog behind the full-screen menu, which a compositor
// otherwise raises over every window when it activates it again: the dialog
// stays drawn in front, and the keys typed after the switch still reach its
// name box.
TEST(HeldPointerDesktop, WestonSwitcherLeavesTheNamesDialogInFront)
{
    Session s({.weston = true});
    Snapshot start = startWithProfile(s, kMouseGame);
    ASSERT_FALSE(HasFatalFailure());
    auto names = openNames(s, start);
    ASSERT_TRUE(names) << "the names dialog did not open: " << describe(s);
    const QRect client = names->form("FormNomi")->rect;
    // Drawn in front: most of its client area shows its colour.
    auto inFront = [&](int& count) {
        const QImage shot = s.screenshot();
        count = countPixels(shot, client, kNamesColour, 8);
        return count >= client.width() * client.height() / 3;
    };
    int before = 0;
    ASSERT_TRUE(waitFor([&] { return inFront(before); }, onThisMachine(10s), 100ms))
        << "the names dialog is not drawn: " << before << " of " << client.width() * client.height() << " pixels are its colour";
    s.save(s.screenshot(), "before-switch");
    s.clickControl(*names, "FormNomi", "Text1", 0);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.focusForm == "FormNomi" && x.focusName == "Text1"; }, 5s))
        << "a click on the name box does not give it the focus";
    s.chord({XK_Control_L, XK_a});
    s.tap(XK_BackSpace);

    s.chord({XK_Super_L, XK_Tab});
    // The compositor takes the keys in order: once the letter typed after
    // the switch is in the box, the switch is over.
    s.tap(XK_z);
    const bool typed = static_cast<bool>(
        s.waitProbe([](const Snapshot& x) { return x.ctl("FormNomi", "Text1", 0)->caption == "z"; }, onThisMachine(5s)));
    int after = 0;
    const bool shown = waitFor([&] { return inFront(after); }, onThisMachine(5s), 100ms);
    s.save(s.screenshot(), "after-switch");
    EXPECT_TRUE(typed) << "the keys no longer reach the names dialog after the window switcher: " << describe(s);
    EXPECT_TRUE(shown) << "the names dialog is hidden after the window switcher: " << after << " of "
                       << client.width() * client.height() << " pixels are its colour (" << before << " before)";
    expectNoFaults(s);
}

// Plain X11 under openbox: the menu's exit confirmation and the names
// dialog (framed by the window manager after it is shown) are held where
// drawn.
TEST(HeldPointerDesktop, OpenboxCorners)
{
    Session s({.windowManager = true});
    Snapshot start = startWithProfile(s, kMouseGame);
    ASSERT_FALSE(HasFatalFailure());
    auto menu = menuConfirmation(s, start);
    ASSERT_TRUE(menu);

    auto names = openNames(s, *menu);
    ASSERT_TRUE(names) << "the names dialog did not open: " << describe(s);
    EXPECT_FALSE(names->form("FormNomi")->frame == names->form("FormNomi")->rect) << "openbox gave the dialog no frame";
    checkHeld(s, namesRect(*names), "names dialog");
    s.save(s.screenshot(), "names");
    s.clickControl(*names, "FormNomi", "Command1");
    // The menu's first set is picked at its start: the game begins.
    auto game = s.waitProbe([](const Snapshot& x) { return x.active.startsWith("Formmem") && placesEnabled(x, x.active); }, 20s);
    ASSERT_TRUE(game) << "\"Gioca\" started no game: " << describe(s);
    expectNoFaults(s);
}

// The board's exit confirmation opened at once when the board shows, under
// openbox: on the boards that wait before they deal, the deal comes while
// it is open. It stays in front of the places and holds the pointer, which
// reaches its four corners; "Sì" returns to the menu. Opened so a second
// time, "No" closes it and the game goes on by mouse.
TEST_P(HeldPointerBoard, QuestionOpenedAtTheStartStaysInFront)
{
    const BoardRoad& b = boards()[GetParam()];
    const QString board = b.form;
    Session s({.windowManager = true});
    startWithProfile(s, kMouseGameColoured);
    ASSERT_FALSE(HasFatalFailure());
    const bool waits = board == "FormmemSS" || board == "FormmemGG" || board == "FormmemPG";

    // On a loaded machine the click may come after the wait: the game is
    // left and started again, a few times at most.
    bool beforeDeal = false;
    std::optional<Snapshot> first;
    for (int attempt = 0; attempt < 3; ++attempt) {
        first = questionAtStart(s, b, beforeDeal);
        ASSERT_TRUE(first);
        if (beforeDeal || !waits)
            break;
        s.clickControl(*first, board, "CommandSi");
        ASSERT_TRUE(waitMenuReady(s)) << "\"Sì\" did not return to the menu: " << describe(s);
    }
    if (waits) {
        EXPECT_TRUE(beforeDeal) << "the confirmation opened only after the deal: the case did not try the wait";
    }
    expectQuestionInFront(s, *first, board);
    checkHeld(s, first->ctl(board, "FrameUscita")->rect, "board's exit confirmation");
    auto still = s.probe();
    ASSERT_TRUE(still);
    ASSERT_TRUE(exitConfirmationShown(*still, board));
    s.clickControl(*still, board, "CommandSi");
    ASSERT_TRUE(waitMenuReady(s)) << "\"Sì\" did not return to the menu: " << describe(s);
    const QPoint far(s.screenWidth() - 3, s.screenHeight() - 3);
    EXPECT_EQ(restAfterMove(s, far), far) << "the pointer is still held at the menu";

    auto second = questionAtStart(s, b, beforeDeal);
    ASSERT_TRUE(second);
    checkHeld(s, second->ctl(board, "FrameUscita")->rect, "board's exit confirmation, again");
    auto again = s.probe();
    ASSERT_TRUE(again);
    s.clickControl(*again, board, "CommandNo");
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !exitConfirmationShown(x, board); }, 5s))
        << "\"No\" did not close the confirmation";
    EXPECT_EQ(restAfterMove(s, far), far) << "the pointer is still held after \"No\"";
    findPairsByMouse(s, board, 1);
    expectNoFaults(s);
}

INSTANTIATE_TEST_SUITE_P(Boards, HeldPointerBoard, ::testing::Range(size_t(0), boards().size()),
                         [](const auto& info) { return std::string(boards()[info.param].form); });
