/*
 * Shared flows for the end-to-end tests: they drive the program through a Session and reach the
 * menu, start a game on a board, answer confirmations, and edit a player's profile between runs.
 * Most helpers poll with Session::waitProbe and a predicate over a Snapshot, and report trouble
 * through gtest's ADD_FAILURE or ASSERT macros. An ASSERT inside a void helper returns only from
 * that helper, so callers check HasFatalFailure or an empty result before going on. The menu must
 * be reached (startToMenu or continueToMenu) before playFromMenu or startGame. The snapshot
 * readers such as placeSet, framedPlace, findPair and shownCount only read the one Snapshot they
 * are given.
 */
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace e2e {

// The menu counts as ready only when all of these hold together: it is active and shown, its
// Timer1 is disabled, Command1(0) is on screen, and no dialog is open.
std::optional<Snapshot> waitMenuReady(Session& s, Ms timeout)
{
    return s.waitProbe(
        [](const Snapshot& snap) {
            const ControlInfo* timer = snap.ctl("FormMenu", "Timer1");
            const ControlInfo* gioca = snap.ctl("FormMenu", "Command1", 0);
            return snap.active == "FormMenu" && snap.shown("FormMenu") && timer && !timer->enabled && gioca && gioca->onScreen
                   && snap.dialogs.empty();
        },
        timeout);
}

Snapshot startToMenu(Session& s)
{
    s.start();
    return continueToMenu(s);
}

Snapshot continueToMenu(Session& s)
{
    // The first start asks two things before the splash; later starts ask
    // nothing. Answer whatever comes until the splash is active.
    std::optional<Snapshot> splash;
    const bool reached = waitFor(
        [&] {
            // A probe that gets no answer ends the wait only once the program has died, so a crash
            // fails at once instead of after the full timeout.
            auto snap = s.probe(2s);
            if (!snap)
                return !s.alive();
            // Each poll answers at most one dialog, because every branch returns after its click:
            // the one asking about "cancellare" gets "No", and any other gets "OK". A dialog with
            // neither button is passed over for the next one.
            for (const DialogInfo& d : snap->dialogs) {
                if (d.text.contains("cancellare")) {
                    if (const auto* b = d.button("No"))
                        s.click(b->rect.center());
                    return false;
                }
                if (const auto* b = d.button("OK")) {
                    s.click(b->rect.center());
                    return false;
                }
            }
            if (snap->active == "FormAvvio" && snap->shown("FormAvvio")) {
                const ControlInfo* avvio = snap->ctl("FormAvvio", "Command1");
                if (avvio && avvio->onScreen) {
                    splash = std::move(snap);
                    return true;
                }
            }
            return false;
        },
        onThisMachine(30s), 100ms);
    // Returns an empty Snapshot on failure; a missing exit code shows as -1 and a missing signal
    // as 0 in the message.
    if (!reached || !splash) {
        ADD_FAILURE() << "the splash never became active; alive=" << s.alive() << " exit=" << s.exitCode().value_or(-1)
                      << " signal=" << s.exitSignal().value_or(0) << "; stderr:\n"
                      << s.stderrText();
        return {};
    }
    // The splash fills the screen when activated; under a window manager
    // the window may still move while it settles, so a click that lands
    // before is repeated, as a user would, while the splash stays.
    std::optional<Snapshot> menu;
    // At most three clicks on "Avvio". Before each one, the splash must span the screen's width to
    // within 2 pixels.
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        auto now = s.waitProbe(
            [&](const Snapshot& x) {
                const FormInfo* f = x.form("FormAvvio");
                const ControlInfo* avvio = x.ctl("FormAvvio", "Command1");
                return x.active == "FormAvvio" && f && f->rect.width() >= s.screenWidth() - 2 && avvio && avvio->onScreen;
            },
            onThisMachine(10s));
        // When the splash no longer qualifies (for example, because the menu has already replaced
        // it), the loop stops and the final wait below decides.
        if (!now)
            break;
        s.clickControl(*now, "FormAvvio", "Command1");
        menu = waitMenuReady(s, onThisMachine(8s));
    }
    if (!menu)
        menu = waitMenuReady(s, onThisMachine(5s));
    if (!menu) {
        ADD_FAILURE() << "the menu never became ready after \"Avvio\"; alive=" << s.alive() << "; stderr:\n" << s.stderrText();
        return {};
    }
    return *menu;
}

// Command1(1) of the menu opens its exit confirmation. "Sì" is clicked as soon as it is on screen,
// and the program must then end with exit code 0.
void quitFromMenu(Session& s)
{
    auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << "menu not ready: " << describe(s);
    s.clickControl(*menu, "FormMenu", "Command1", 1);
    auto frame = s.waitProbe(
        [](const Snapshot& snap) {
            const ControlInfo* si = snap.ctl("FormMenu", "CommandSi");
            return si && si->onScreen;
        },
        10s);
    ASSERT_TRUE(frame) << "the exit confirmation did not open: " << describe(s);
    s.clickControl(*frame, "FormMenu", "CommandSi");
    ASSERT_TRUE(s.waitExit(onThisMachine(15s))) << "the program did not end after \"Sì\"";
    ASSERT_EQ(s.exitCode(), std::optional<int>(0)) << s.stderrText();
}

// The file is read as binary and a trailing CR is stripped, so CRLF lines compare as plain
// strings. A file that cannot be opened gives an empty vector.
std::vector<std::string> readProfile(Session& s, const std::string& player)
{
    std::ifstream in(s.profileFile(player), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Keys are zero-based line indices: {{3, "False"}} replaces the fourth line. The file must already
// have at least 21 lines, and lines.at throws for an index past its end. Every line is written
// back with CRLF over a truncated file.
void editProfile(Session& s, const std::map<int, std::string>& edits, const std::string& player)
{
    auto lines = readProfile(s, player);
    ASSERT_GE(lines.size(), 21u) << "profile file " << s.profileFile(player);
    for (const auto& [i, v] : edits)
        lines.at(size_t(i)) = v;
    std::ofstream out(s.profileFile(player), std::ios::binary | std::ios::trunc);
    for (const auto& l : lines)
        out << l << "\r\n";
    out.close();
    ASSERT_TRUE(out) << "cannot write " << s.profileFile(player);
}

// The profile file is edited between two runs, while the program is not running. Each stage stops
// at the first fatal failure and returns an empty Snapshot.
Snapshot startWithProfile(Session& s, const std::map<int, std::string>& lines)
{
    startToMenu(s);
    if (::testing::Test::HasFatalFailure())
        return {};
    quitFromMenu(s);
    if (::testing::Test::HasFatalFailure())
        return {};
    editProfile(s, lines);
    return startToMenu(s);
}

const std::vector<BoardRoad>& boards()
{
    // Each entry is the board's form, its Option1 index in the menu and its set file extension.
    // Tests pick boards by position (for example, 3 is FormmemGG), so the order must stay.
    static const std::vector<BoardRoad> all = {
        {"FormmemSS", 2, "kss"}, {"FormmemPS", 1, "kps"}, {"FormmemGGCS", 0, "kgg"},
        {"FormmemGG", 2, "kgg"}, {"FormmemPG", 1, "kpg"},
    };
    return all;
}

std::vector<const ControlInfo*> placesInView(const Snapshot& snap, const QString& board)
{
    std::vector<const ControlInfo*> out;
    for (const ControlInfo* c : snap.members(board, "FramePosto"))
        if (c->onScreen)
            out.push_back(c);
    return out;
}

bool playFromMenu(Session& s, const BoardRoad& b, bool required, const QStringList& typedNames,
                  const std::function<void()>& atNames)
{
    auto menu = waitMenuReady(s);
    if (!menu) {
        ADD_FAILURE() << "menu not ready: " << describe(s);
        return false;
    }
    // Game kind.
    const ControlInfo* kind = menu->ctl("FormMenu", "Option1", b.kind);
    if (!kind) {
        ADD_FAILURE() << "no Option1(" << b.kind << ")";
        return false;
    }
    s.clickControl(*menu, "FormMenu", "Option1", b.kind);
    // The set list shows the sets of that kind; pick the first one with the
    // board's extension by clicking its row.
    const QString ext = QStringLiteral(".") + b.ext;
    // A set in view is clicked; one scrolled out of the list's view is
    // brought in with the mouse wheel first.
    int wanted = -1;
    std::optional<Snapshot> listed;
    // Up to 12 rounds. Each one waits until the chosen kind's list holds a matching set, takes the
    // first match whose row is in view (its rect is not empty), and otherwise scrolls the list one
    // wheel step.
    for (int scroll = 0; scroll < 12 && wanted < 0; ++scroll) {
        listed = s.waitProbe(
            [&](const Snapshot& snap) {
                const ControlInfo* list = snap.ctl("FormMenu", "List2");
                const ControlInfo* chosen = snap.ctl("FormMenu", "Option1", b.kind);
                if (!list || snap.active != "FormMenu" || !chosen || chosen->value == 0)
                    return false;
                for (const QString& item : list->items)
                    if (item.endsWith(ext, Qt::CaseInsensitive))
                        return true;
                return false;
            },
            10s);
        if (!listed)
            break;
        const ControlInfo* list = listed->ctl("FormMenu", "List2");
        for (int i = 0; i < list->items.size() && wanted < 0; ++i)
            if (list->items[i].endsWith(ext, Qt::CaseInsensitive) && !list->itemRects[size_t(i)].isEmpty())
                wanted = i;
        if (wanted < 0)
            s.click(list->centre(), 5); // wheel down
    }
    if (!listed || wanted < 0) {
        // With required false, a missing set returns false without a failure, so the caller can
        // skip that board.
        if (!required)
            return false;
        ADD_FAILURE() << "no set \"*" << b.ext << "\" listed for kind " << b.kind;
        return false;
    }
    s.click(listed->ctl("FormMenu", "List2")->itemRects[size_t(wanted)].center());
    // "Gioca" of the menu, then the names dialog.
    // A pick that lowers the tile count refills the list with no entry
    // selected (the lower count's option runs): pick again, as a user would.
    int clicks = 1;
    // The predicate also clicks. When the list refills with nothing selected, it clicks the first
    // visible match again, at most three more times (clicks runs from 1 below 4).
    auto picked = s.waitProbe(
        [&](const Snapshot& snap) {
            const ControlInfo* l = snap.ctl("FormMenu", "List2");
            if (!l)
                return false;
            // QList::value gives an empty string for an index out of range, so a stale listIndex
            // cannot read past the items.
            if (l->listIndex >= 0 && l->items.value(l->listIndex).endsWith(ext, Qt::CaseInsensitive))
                return true;
            if (l->listIndex < 0 && clicks < 4)
                for (int i = 0; i < l->items.size(); ++i)
                    if (l->items[i].endsWith(ext, Qt::CaseInsensitive) && !l->itemRects[size_t(i)].isEmpty()) {
                        s.click(l->itemRects[size_t(i)].center());
                        ++clicks;
                        break;
                    }
            return false;
        },
        10s);
    if (!picked) {
        ADD_FAILURE() << "the set was not picked";
        return false;
    }
    s.clickControl(*picked, "FormMenu", "Command1", 0);
    auto names = s.waitActive("FormNomi", onThisMachine(10s));
    if (!names) {
        ADD_FAILURE() << "the names dialog did not open";
        return false;
    }
    // The callback runs while the names dialog is open. The dialog must be active again afterwards
    // before any name is typed.
    if (atNames) {
        atNames();
        names = s.waitActive("FormNomi", onThisMachine(10s));
        if (!names) {
            ADD_FAILURE() << "the names dialog did not stay active";
            return false;
        }
    }
    // typedNames[i] goes into Text1(i), sent one key per character using the character's code as
    // the keysym. The box only has to show it case-insensitively.
    for (int i = 0; i < typedNames.size(); ++i) {
        const QString typed = typedNames[i];
        s.clickControl(*names, "FormNomi", "Text1", i);
        for (const QChar c : typed)
            s.tap(c.unicode());
        auto shown = s.waitProbe(
            [&](const Snapshot& snap) {
                const ControlInfo* box = snap.ctl("FormNomi", "Text1", i);
                return box && box->caption.compare(typed, Qt::CaseInsensitive) == 0;
            },
            5s);
        if (!shown) {
            ADD_FAILURE() << "the names dialog's box " << i << " does not show \"" << typed.toStdString() << '"';
            return false;
        }
        names = shown;
    }
    const ControlInfo* gioca = names->ctl("FormNomi", "Command1");
    if (gioca && !gioca->enabled) {
        // "Gioca" waits for a name: type one.
        s.clickControl(*names, "FormNomi", "Text1", 0);
        s.tap(XK_a);
        names = s.waitProbe(
            [](const Snapshot& snap) {
                const ControlInfo* g = snap.ctl("FormNomi", "Command1");
                return g && g->enabled;
            },
            5s);
        if (!names) {
            ADD_FAILURE() << "the names dialog's \"Gioca\" stays disabled";
            return false;
        }
    }
    // A click sent while the window manager still places the dialog may land
    // where "Gioca" was: while the dialog stays, it is sent again from where
    // the button is now.
    s.clickControl(*names, "FormNomi", "Command1");
    // After the first click on "Gioca", up to two more clicks follow, each after 2 seconds with
    // the dialog still active. The function returns true in every case, so a dialog that never
    // closes is caught by the caller's own wait for the board.
    for (int click = 1; click < 3; ++click) {
        if (s.waitProbe([](const Snapshot& snap) { return snap.active != "FormNomi"; }, onThisMachine(2s)))
            return true;
        auto still = s.probe();
        if (!still || still->active != "FormNomi" || !still->ctl("FormNomi", "Command1"))
            return true;
        s.clickControl(*still, "FormNomi", "Command1");
    }
    return true;
}

Snapshot startGame(Session& s, const BoardRoad& b, bool required, const QStringList& typedNames,
                   const std::function<void()>& atNames)
{
    if (!playFromMenu(s, b, required, typedNames, atNames))
        return {};
    // The game counts as dealt once the board is active and shown with at least one place on
    // screen.
    auto board = s.waitProbe(
        [&](const Snapshot& snap) { return snap.active == b.form && snap.shown(b.form) && !placesInView(snap, b.form).empty(); },
        20s);
    if (!board) {
        ADD_FAILURE() << b.form << " did not deal a game";
        return {};
    }
    return *board;
}

void clickMenu(Session& s, const QString& form, const QStringList& path)
{
    // Each item of the path is clicked only once it is on screen and enabled. A submenu entry
    // therefore waits for its parent menu to open it.
    for (const QString& item : path) {
        auto snap = s.waitProbe(
            [&](const Snapshot& sn) {
                const ControlInfo* c = sn.ctl(form, item);
                return c && c->onScreen && c->enabled;
            },
            10s);
        ASSERT_TRUE(snap) << "menu item " << form.toStdString() << "." << item.toStdString() << " not on screen";
        s.click(snap->ctl(form, item)->centre());
    }
}

std::optional<Snapshot> openEditor(Session& s, const QString& item, const QString& editor, const QString& control, Ms timeout)
{
    clickMenu(s, QStringLiteral("FormMenu"), {QStringLiteral("mnuCrea"), item});
    auto open = s.waitActive(editor, timeout);
    // With an empty control name, the result comes as soon as the editor is active.
    if (!open || control.isEmpty())
        return open;
    return s.waitProbe(
        [&](const Snapshot& x) {
            const ControlInfo* c = x.ctl(editor, control);
            return x.active == editor && c && c->onScreen && c->enabled;
        },
        timeout);
}

void backToMenu(Session& s, const QString& form)
{
    auto snap = s.waitActive(form, 15s);
    ASSERT_TRUE(snap) << form.toStdString() << " did not become active";
    // FormInfo closes through its Command1. FormConfigura leaves by "Esci" with no question asked.
    // Every other editor asks, and its question is answered by "Yes" or, failing that, "Sì".
    if (form == "FormInfo") {
        s.clickControl(*snap, form, "Command1");
    } else {
        clickMenu(s, form, {"mnuEsci"});
        if (form != "FormConfigura") {
            auto d = s.waitDialog("", 10s);
            ASSERT_TRUE(d) << "the editor asked nothing at Esci";
            const DialogInfo::Button* yes = d->button("Yes");
            if (!yes)
                yes = d->button(QStringLiteral("S\u00ec"));
            ASSERT_NE(yes, nullptr) << "no Yes button";
            s.click(yes->rect.center());
        }
    }
    ASSERT_TRUE(waitMenuReady(s)) << "the menu did not come back from " << form.toStdString();
}

// Reads the last run of digits in the player's panel. For "Coppie 12 .", the trailing " ." is
// skipped, the digits "12" are collected and 12 is returned. Text without digits, a missing status
// bar or a missing panel gives -1.
int shownCount(const Snapshot& snap, const QString& board, int player)
{
    const ControlInfo* bar = snap.ctl(board, "StatusBar1");
    if (!bar || player >= bar->panels.size())
        return -1;
    const QString t = bar->panels[player];
    int end = int(t.size());
    while (end > 0 && !t[end - 1].isDigit())
        --end;
    int start = end;
    while (start > 0 && t[start - 1].isDigit())
        --start;
    return start < end ? t.mid(start, end - start).toInt() : -1;
}

// Indices of the places on screen; a place that leaves play drops out of this set.
std::set<int> placeSet(const Snapshot& snap, const QString& board)
{
    std::set<int> out;
    for (const ControlInfo* c : placesInView(snap, board))
        out.insert(c->index);
    return out;
}

// A board with no place on screen also gives true, so callers pair this with a non-empty check.
bool placesEnabled(const Snapshot& snap, const QString& board)
{
    for (const ControlInfo* c : placesInView(snap, board))
        if (!c->enabled)
            return false;
    return true;
}

// The framed place is the first member whose centre lies inside the frame and which is wider than
// half the frame. A hidden frame, or no place that fits, gives -1.
int framedPlace(const Snapshot& snap, const QString& board)
{
    const ControlInfo* frame = snap.ctl(board, "ShapeRiquadro");
    if (!frame || !frame->onScreen)
        return -1;
    for (const ControlInfo* c : snap.members(board, "FramePosto"))
        if (frame->rect.contains(c->centre()) && c->rect.width() * 2 > frame->rect.width())
            return c->index;
    return -1;
}

// With same true, the first two places with equal tags; with false, the first two with different
// tags. Requiring a->index < b->index keeps a place from pairing with itself and visits each pair
// once. With a single place left, the result is nullopt.
std::optional<std::pair<int, int>> findPair(const Snapshot& snap, const QString& board, bool same)
{
    const auto places = placesInView(snap, board);
    for (const ControlInfo* a : places)
        for (const ControlInfo* b : places)
            if (a->index < b->index && (a->tag == b->tag) == same)
                return std::pair{a->index, b->index};
    return std::nullopt;
}

// One line with the active form, the focus, the shown forms, the dialogs and the menu timer's
// state, plus a saved screenshot. Its counter persists across calls, so each screenshot gets a new
// file name.
std::string describe(Session& s)
{
    auto x = s.probe();
    if (!x)
        return "no answer from the program (alive=" + std::to_string(s.alive()) + ")";
    std::string d = "active=" + x->active.toStdString() + " focus=" + x->focusForm.toStdString() + "."
                    + x->focusName.toStdString() + " shown=[";
    for (const FormInfo& f : x->forms)
        if (f.shown)
            d += f.name.toStdString() + " ";
    d += "]";
    for (const DialogInfo& di : x->dialogs)
        d += " dialog: " + di.text.toStdString();
    if (const ControlInfo* t = x->ctl("FormMenu", "Timer1"))
        d += t->enabled ? " menu Timer1 on" : " menu Timer1 off";
    static int n = 0;
    d += " screenshot " + s.save(s.screenshot(), "state-" + std::to_string(++n)).string();
    return d;
}

// The confirmation is the form's FrameUscita while it is on screen.
bool exitConfirmationShown(const Snapshot& snap, const QString& form)
{
    const ControlInfo* f = snap.ctl(form, "FrameUscita");
    return f && f->onScreen;
}

// Checks the focus before each Tab, so a control that already has it is returned without any key.
// presses = 3 means up to four checks and three Tabs; if the focus never arrives, the result is
// nullopt.
std::optional<Snapshot> tabTo(Session& s, const QString& form, const QString& name, int presses)
{
    for (int i = 0; i <= presses; ++i) {
        auto snap = s.probe();
        if (!snap)
            return std::nullopt;
        if (snap->focusForm == form && snap->focusName == name)
            return snap;
        if (i < presses)
            tabOnce(s);
    }
    return std::nullopt;
}

// Each turn waits until the board is dealt and every place is enabled, then clicks both places of
// a matching pair at their positions in that snapshot. After each click, it waits until the
// clicked place is no longer on screen.
void findPairsByMouse(Session& s, const QString& board, int pairs)
{
    for (int turn = 0; turn < pairs; ++turn) {
        // Dealt (a board that waits before its deal has no place yet), and
        // no pair being judged.
        auto now = s.waitProbe(
            [&](const Snapshot& x) { return x.active == board && !placesInView(x, board).empty() && placesEnabled(x, board); },
            onThisMachine(10s));
        ASSERT_TRUE(now) << "the board is not ready for turn " << turn + 1;
        const auto pair = findPair(*now, board, true);
        ASSERT_TRUE(pair) << "no pair left on the board";
        for (int place : {pair->first, pair->second}) {
            s.clickControl(*now, board, "FramePosto", place);
            ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !placeSet(x, board).count(place); }, 5s))
                << "place " << place << " did not leave play";
        }
    }
}

// Waits up to 2 seconds for the focus's form, name or index to change, then returns the latest
// snapshot either way. A Tab that does not move the focus is not treated as an error here.
std::optional<Snapshot> tabOnce(Session& s)
{
    const auto before = s.probe();
    s.tap(XK_Tab);
    if (!before)
        return s.probe();
    const QString form = before->focusForm, name = before->focusName;
    const int index = before->focusIndex;
    auto moved = s.waitProbe(
        [&](const Snapshot& sn) { return sn.focusForm != form || sn.focusName != name || sn.focusIndex != index; }, 2s);
    return moved ? moved : s.probe();
}

// A non-fatal check: the test carries on, and the whole of stderr is printed with the failure.
void expectNoFaults(const Session& s)
{
    const auto faults = s.faultLines();
    EXPECT_TRUE(faults.empty()) << "the program reported faults on stderr:\n" << s.stderrText();
}

} // namespace e2e
