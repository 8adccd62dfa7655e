// Random-input soak: random clicks and keys on every board in every input
// mode, the boards' "Riavvia" and "Esci" (and its yes and no) included,
// starting again from the menu each time the program returns there.
//
// Random input may open anything a user could: the prize window, the names
// dialog (a held key that reaches the menu's "Gioca"), the exit
// confirmations, a message box, a drop-down. Wherever the soak expects a
// window it looks at what is really open (the probe: active form, shown
// forms, dialogs, open popup) and leads back from it to the menu, then goes
// on. It fails only on a fault of the program:
//   - the program died: a signal, or an exit nobody asked for (an exit code
//     other than 0, or 0 where no exit confirmation of the menu could have
//     been answered);
//   - a sanitizer report, an abort or a "zirvano: caught error in" line on
//     stderr;
//   - the program not answering: the probe unanswered for 30 seconds, or no
//     way back to the menu for two minutes whatever the soak tries;
//   - the pointer still confined once the menu is back with no exit
//     confirmation or names dialog open.
//
//   soak_e2e SECONDS [SEED [SLICE]]     (tools/soak.sh runs it)
//
// SLICE: seconds of random input per board (default SECONDS / 40, 4 to 45).
//
// Every board is played in every input mode (4 modes x 5 boards) before the
// run may end, however short SECONDS is; the summary line says what was
// covered.
#include "Flows.h"
#include "HostileFiles.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>

using namespace e2e;

namespace {

long gSeconds = 120;
long gSlice = 0; // seconds of random input per board; 0: from gSeconds
unsigned gSeed = 1;

using Clock = std::chrono::steady_clock;

const char* const kModeNames[] = {"mouse", "manual-scan", "auto-scan", "keyboard"};
const int kTiles[] = {4, 6, 8, 12, 16, 18, 24};

bool isBoard(const QString& form) { return form.startsWith(QStringLiteral("Formmem")); }
bool isEditor(const QString& form)
{
    return form == QLatin1String("FormPS") || form == QLatin1String("FormSS") || form == QLatin1String("Formgg")
           || form == QLatin1String("Formpg");
}

bool onScreen(const Snapshot& s, const QString& form, const QString& name, int index = -1)
{
    const ControlInfo* c = s.ctl(form, name, index);
    return c && c->onScreen && !c->rect.isEmpty();
}

// The menu is ready for the next game: active, its layout pass done, no
// dialog, no drop-down and no exit confirmation open.
bool menuReady(const Snapshot& s)
{
    const ControlInfo* timer = s.ctl("FormMenu", "Timer1");
    return s.active == "FormMenu" && s.shown("FormMenu") && timer && !timer->enabled && onScreen(s, "FormMenu", "Command1", 0)
           && s.dialogs.empty() && !s.popupOpen && !onScreen(s, "FormMenu", "CommandSi");
}

struct Coverage {
    int games[5][4] = {};     // board x mode: games dealt
    long inputs[5][4] = {};   // board x mode: random clicks and keys
    std::map<int, int> tiles; // tile count asked for -> games dealt
    long clicks = 0, keys = 0, holds = 0, riavvia = 0, esci = 0, runs = 0;
    long randomReturns = 0; // the menu came back by random input (yes of the exit confirmation)
    long ledBack = 0;       // the soak led back to the menu
    long prizes = 0, names = 0, dialogs = 0, menuExitFrames = 0, popups = 0, otherWindows = 0;
    long unasked0 = 0; // ended with code 0 by the menu's exit confirmation under random input
    long unlisted = 0, lostStarts = 0, detours = 0, menuWindows = 0, pairs = 0;

    bool complete() const
    {
        for (const auto& b : games)
            for (int g : b)
                if (g == 0)
                    return false;
        return true;
    }
};

class Soaker {
public:
    explicit Soaker(Session& s) : s_(s), rng_(gSeed) {}

    void run();

private:
    void soak(Clock::time_point begin);
    void summary(Clock::time_point begin);

private:
    // --- looking -------------------------------------------------------
    // A reading of the probe. Fails the test (fatal) on a fault line, on a
    // program that died unasked, or on 30 s without an answer; returns
    // nullopt when the program ended with code 0 under random input at the
    // menu's exit confirmation (the caller starts it again).
    std::optional<Snapshot> look();
    bool fatal() const { return failed_ || ::testing::Test::HasFatalFailure(); }
    // Records a fault of the program (the run then ends).
    void fail(const std::string& what);
    bool checkFaults();

    // --- leading back ----------------------------------------------------
    // One step from whatever is open towards the ready menu.
    void stepBack(const Snapshot& s, int attempt);
    // Until the menu is ready (true), or the program ended (false, already
    // judged by look()).
    bool leadToMenu();
    bool pointerFree();

    // --- the program -----------------------------------------------------
    bool startToMenu();
    void quit();

    // --- a game ----------------------------------------------------------
    enum class Start { Dealt, Unlisted, Lost };
    Start startGame(const BoardRoad& b);
    void play(const BoardRoad& b, int board, int mode, Clock::time_point sliceEnd);
    void randomInput(const Snapshot& snap, int mode);
    // From the ready menu, now and then: a few random inputs on the menu, or
    // one of the menu bar's windows opened; the soak then leads back.
    void detour();

    std::string where(const Snapshot& s) const;

    // Input, remembered for the failure message (the last few steps).
    void note(const std::string& what);
    void click(QPoint p, int button = 1);
    void click(int x, int y) { click(QPoint(x, y)); }
    void tap(unsigned long k);
    void hold(unsigned long k, Ms t);
    void chord(std::vector<unsigned long> keys);
    void clickControl(const Snapshot& s, const QString& form, const QString& name, int index = -1);
    std::string trail() const;
    void settle(Ms t) { std::this_thread::sleep_for(t); } // let an input take effect before the next reading

    Session& s_;
    std::mt19937 rng_;
    Coverage cov_;
    std::optional<Snapshot> last_; // last reading that answered
    Clock::time_point lastAnswer_ = Clock::now();
    bool ended0_ = false; // the program ended with code 0 under random input
    bool failed_ = false;
    struct When {
        long long ms;
        int repeats;
    };
    std::deque<std::pair<When, std::string>> trail_;
};

void Soaker::note(const std::string& what)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    const std::string context = " [" + (last_ ? last_->active.toStdString() : std::string()) + "] " + what;
    if (!trail_.empty() && trail_.back().second == context) {
        ++trail_.back().first.repeats;
        return;
    }
    trail_.push_back({{ms % 1000000, 1}, context});
    if (trail_.size() > 60)
        trail_.pop_front();
}

std::string Soaker::trail() const
{
    std::string t = "last inputs (ms, active form when sent):\n";
    for (const auto& [when, what] : trail_)
        t += "  " + std::to_string(when.ms) + what
             + (when.repeats > 1 ? " (x" + std::to_string(when.repeats) + ")" : std::string()) + "\n";
    return t;
}

void Soaker::click(QPoint p, int button)
{
    // Name what lies under the point, as the last reading placed it.
    std::string what;
    if (last_)
        for (const FormInfo& f : last_->forms)
            if (f.shown)
                for (const ControlInfo& c : f.controls)
                    if (c.onScreen && c.rect.contains(p) && c.kind != "Frame")
                        what = f.name.toStdString() + "." + c.name.toStdString()
                               + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : std::string());
    note("click " + std::to_string(p.x()) + "," + std::to_string(p.y())
         + (button != 1 ? " button " + std::to_string(button) : std::string()) + " " + what);
    s_.click(p, button);
}

void Soaker::tap(unsigned long k)
{
    note(std::string("key ") + XKeysymToString(k));
    s_.tap(k);
}

void Soaker::hold(unsigned long k, Ms t)
{
    note(std::string("hold ") + XKeysymToString(k) + " " + std::to_string(t.count()) + " ms");
    s_.hold(k, t);
}

void Soaker::chord(std::vector<unsigned long> keys)
{
    std::string n = "chord";
    for (unsigned long k : keys)
        n += std::string(" ") + XKeysymToString(k);
    note(n);
    s_.chord(std::move(keys));
}

void Soaker::clickControl(const Snapshot& s, const QString& form, const QString& name, int index)
{
    note("clickControl " + form.toStdString() + "." + name.toStdString() + "(" + std::to_string(index) + ")");
    s_.clickControl(s, form, name, index);
}

void Soaker::fail(const std::string& what)
{
    if (failed_)
        return;
    failed_ = true;
    ADD_FAILURE() << "seed " << gSeed << ": " << what << "\n" << trail();
}

std::string Soaker::where(const Snapshot& s) const
{
    std::string d = "active=" + s.active.toStdString() + " shown=[";
    for (const FormInfo& f : s.forms)
        if (f.shown)
            d += f.name.toStdString() + " ";
    d += "]";
    for (const DialogInfo& di : s.dialogs)
        d += " dialog(" + di.cls.toStdString() + "): " + di.text.left(60).toStdString();
    if (s.popupOpen)
        d += " popup";
    return d;
}

bool Soaker::checkFaults()
{
    if (!s_.faultLines().empty())
        fail("the program reported a fault:\n" + s_.stderrText());
    return !failed_;
}

std::optional<Snapshot> Soaker::look()
{
    for (;;) {
        if (!checkFaults() || fatal())
            return std::nullopt;
        if (!s_.alive()) {
            const auto sig = s_.exitSignal();
            const auto code = s_.exitCode();
            const std::string from = last_ ? where(*last_) : std::string("its start");
            if (sig) {
                fail("the program died with signal " + std::to_string(*sig) + " from " + from + "\n" + s_.stderrText());
                return std::nullopt;
            }
            if (code != std::optional<int>(0)) {
                fail("the program ended with code " + std::to_string(code.value_or(-1)) + " from " + from + "\n"
                     + s_.stderrText());
                return std::nullopt;
            }
            // Code 0 is the menu's exit confirmation answered yes; random
            // input can reach it only once the menu is back.
            if (!last_ || !last_->shown("FormMenu")) {
                fail("the program ended (code 0) from " + from);
                return std::nullopt;
            }
            ++cov_.unasked0;
            ended0_ = true;
            return std::nullopt;
        }
        auto snap = s_.probe(5s);
        if (snap) {
            lastAnswer_ = Clock::now();
            if (snap->active == "FormPremio" && (!last_ || last_->active != "FormPremio"))
                ++cov_.prizes;
            if (!last_ || last_->active != snap->active || last_->dialogs.size() != snap->dialogs.size())
                note("now active: " + snap->active.toStdString() + (snap->dialogs.empty() ? std::string() : " with a dialog"));
            last_ = snap;
            return snap;
        }
        if (!s_.alive())
            continue;
        if (Clock::now() - lastAnswer_ >= std::chrono::seconds(30)) {
            fail("the program has not answered for 30 s; last seen " + (last_ ? where(*last_) : std::string("nothing")) + "\n"
                 + s_.stderrText());
            return std::nullopt;
        }
    }
}

bool Soaker::pointerFree()
{
    // The pointer reaches two opposite corners of the screen.
    Display* d = s_.dpy();
    note("pointer to the corners");
    for (QPoint p : {QPoint(1, 1), QPoint(s_.screenWidth() - 2, s_.screenHeight() - 2)}) {
        s_.move(p.x(), p.y());
        Window root, child;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
        if (QPoint(rx, ry) != p)
            return false;
    }
    return true;
}

void Soaker::stepBack(const Snapshot& s, int attempt)
{
    // A message box or another dialog on top: answer it. Leaving an editor
    // its question is answered yes; anything else with the choice that
    // changes least (no, OK, cancel), the others in turn if it stays.
    if (!s.dialogs.empty()) {
        ++cov_.dialogs;
        const DialogInfo& d = s.dialogs.back();
        QStringList order = {"No", "OK", "Annulla", "Cancel", "Chiudi", "Close"};
        if (isEditor(s.active))
            order = QStringList{"Yes", QStringLiteral("S\u00ec"), "OK"} + order;
        std::vector<const DialogInfo::Button*> choices;
        for (const QString& t : order)
            if (const DialogInfo::Button* b = d.button(t); b && b->enabled && !b->rect.isEmpty())
                choices.push_back(b);
        for (const DialogInfo::Button& b : d.buttons)
            if (b.enabled && !b.rect.isEmpty() && std::find(choices.begin(), choices.end(), &b) == choices.end())
                choices.push_back(&b);
        if (choices.empty() || attempt % 4 == 3)
            tap(XK_Escape);
        else
            click(choices[size_t(attempt / 4) % choices.size()]->rect.center());
        return;
    }
    if (s.popupOpen) {
        ++cov_.popups;
        tap(XK_Escape);
        return;
    }
    const QString a = s.active;
    auto clickIf = [&](const QString& form, const QString& name, int index = -1) {
        const ControlInfo* c = s.ctl(form, name, index);
        if (!c || !c->onScreen || c->rect.isEmpty() || !c->enabled)
            return false;
        click(c->centre());
        return true;
    };
    if (a == "FormPremio") {
        clickIf(a, "Command1"); // disabled during its first second: wait
        return;
    }
    if (a == "FormNomi") {
        // The names dialog answers only "Gioca" (the game then starts, and
        // is left like any other).
        ++cov_.names;
        if (!clickIf(a, "Command1") && clickIf(a, "Text1", 0))
            tap(XK_a);
        return;
    }
    if (isBoard(a)) {
        if (clickIf(a, "CommandSi"))
            return;
        if (attempt % 5 == 4) {
            // The menu bar out of reach (a drop-down on its way, the
            // pointer held): its keyboard road.
            chord({XK_Alt_L, XK_e});
            return;
        }
        clickIf(a, "mnuEsci");
        return;
    }
    if (a == "FormMenu") {
        if (onScreen(s, a, "CommandSi")) {
            ++cov_.menuExitFrames;
            clickIf(a, "CommandNo");
        }
        return; // otherwise its layout pass is still running: wait
    }
    if (a == "FormAvvio") {
        clickIf(a, "Command1");
        return;
    }
    if (a == "FormInfo") {
        ++cov_.otherWindows;
        clickIf(a, "Command1");
        return;
    }
    if (a == "FormConfigura" || isEditor(a)) {
        ++cov_.otherWindows;
        clickIf(a, "mnuEsci");
        return;
    }
    // No active form (a window on its way): wait, and now and then press
    // Escape in case something unnamed holds the input.
    if (attempt % 10 == 9)
        tap(XK_Escape);
}

bool Soaker::leadToMenu()
{
    const auto deadline = Clock::now() + 120s;
    int attempt = 0;
    QString lastActive;
    for (;;) {
        auto snap = look();
        if (!snap)
            return false;
        if (menuReady(*snap)) {
            // Back at the menu: the pointer is free again.
            if (pointerFree())
                return true;
            // Held, unless something that holds it opened meanwhile.
            auto again = look();
            if (!again)
                return false;
            if (menuReady(*again) && !pointerFree()) {
                fail("the pointer stays confined at the menu; " + describe(s_));
                return false;
            }
            continue;
        }
        if (Clock::now() >= deadline) {
            fail("no way back to the menu for 2 minutes; " + where(*snap) + "; " + describe(s_));
            return false;
        }
        if (snap->active != lastActive)
            attempt = 0;
        lastActive = snap->active;
        stepBack(*snap, attempt++);
        settle(200ms);
    }
}

bool Soaker::startToMenu()
{
    s_.start();
    if (::testing::Test::HasFatalFailure())
        return false;
    last_.reset();
    lastAnswer_ = Clock::now();
    ended0_ = false;
    // The first start asks two things before the splash (the font notice,
    // OK; deleting the ready-made sets' sources, No).
    const auto deadline = Clock::now() + 120s;
    for (;;) {
        auto snap = look();
        if (!snap)
            return false;
        if (menuReady(*snap))
            return true;
        if (Clock::now() >= deadline) {
            fail("the menu never came after the start; " + where(*snap) + "; " + describe(s_));
            return false;
        }
        bool answered = false;
        for (const DialogInfo& d : snap->dialogs) {
            const DialogInfo::Button* b = d.text.contains("cancellare") ? d.button("No") : d.button("OK");
            if (b) {
                click(b->rect.center());
                answered = true;
                break;
            }
        }
        if (!answered && snap->active == "FormAvvio") {
            // The splash fills the screen first; click "Avvio" once it has.
            const FormInfo* f = snap->form("FormAvvio");
            const ControlInfo* avvio = snap->ctl("FormAvvio", "Command1");
            if (f && f->rect.width() >= s_.screenWidth() - 2 && avvio && avvio->onScreen && avvio->enabled)
                click(avvio->centre());
        } else if (!answered && !snap->active.isEmpty() && snap->active != "FormAvvio") {
            // Not the start's road (should not happen): lead back.
            return leadToMenu();
        }
        settle(200ms);
    }
}

void Soaker::quit()
{
    // "Esci", then "Sì" of the menu's exit confirmation; exit code 0.
    for (int attempt = 0;; ++attempt) {
        if (!leadToMenu())
            return; // a fault, or ended already
        if (attempt >= 10) {
            fail("the menu's exit confirmation never ended the program; " + describe(s_));
            return;
        }
        auto snap = last_;
        if (const ControlInfo* esci = snap->ctl("FormMenu", "Command1", 1); esci && esci->onScreen)
            click(esci->centre());
        std::optional<Snapshot> frame;
        const auto until = Clock::now() + 10s;
        while (Clock::now() < until) {
            frame = look();
            if (!frame)
                return;
            if (onScreen(*frame, "FormMenu", "CommandSi") || frame->active != "FormMenu")
                break;
            settle(100ms);
        }
        if (!frame || !onScreen(*frame, "FormMenu", "CommandSi"))
            continue; // something else opened, or the click was lost: again
        click(frame->ctl("FormMenu", "CommandSi")->centre());
        if (s_.waitExit(20s)) {
            if (s_.exitCode() != std::optional<int>(0))
                fail("the program ended after \"S\u00ec\" with code " + std::to_string(s_.exitCode().value_or(-1)) + " signal "
                     + std::to_string(s_.exitSignal().value_or(0)) + "\n" + s_.stderrText());
            checkFaults();
            return;
        }
    }
}

Soaker::Start Soaker::startGame(const BoardRoad& b)
{
    // From the ready menu: the kind, the first set listed with the board's
    // extension, "Gioca", "Gioca" of the names dialog; the board dealt.
    auto menu = look();
    if (!menu || !menuReady(*menu))
        return Start::Lost;
    const ControlInfo* kind = menu->ctl("FormMenu", "Option1", b.kind);
    if (!kind || !kind->onScreen)
        return Start::Lost;
    clickControl(*menu, "FormMenu", "Option1", b.kind);
    // One to three players.
    const int players = std::uniform_int_distribution<int>(0, 2)(rng_);
    if (onScreen(*menu, "FormMenu", "Option3", players))
        clickControl(*menu, "FormMenu", "Option3", players);
    const QString ext = QStringLiteral(".") + b.ext;
    auto untilTrue = [&](const std::function<bool(const Snapshot&)>& pred, Ms t) -> std::optional<Snapshot> {
        const auto until = Clock::now() + t;
        while (Clock::now() < until) {
            auto sn = look();
            if (!sn)
                return std::nullopt;
            if (pred(*sn))
                return sn;
            settle(50ms);
        }
        return std::nullopt;
    };
    // The list shows the kind's sets; one scrolled out of view is brought
    // in with the wheel.
    int wanted = -1;
    std::optional<Snapshot> listed;
    for (int scroll = 0; scroll < 12 && wanted < 0; ++scroll) {
        listed = untilTrue(
            [&](const Snapshot& sn) {
                const ControlInfo* chosen = sn.ctl("FormMenu", "Option1", b.kind);
                return sn.active == "FormMenu" && sn.ctl("FormMenu", "List2") && chosen && chosen->value != 0;
            },
            15s);
        if (!listed)
            return Start::Lost;
        const ControlInfo* list = listed->ctl("FormMenu", "List2");
        bool any = false;
        for (int i = 0; i < list->items.size(); ++i)
            if (list->items[i].endsWith(ext, Qt::CaseInsensitive)) {
                any = true;
                if (wanted < 0 && size_t(i) < list->itemRects.size() && !list->itemRects[size_t(i)].isEmpty())
                    wanted = i;
            }
        if (!any)
            return Start::Unlisted; // no set of this board at this tile count
        if (wanted < 0)
            click(list->centre(), 5); // wheel down
    }
    if (wanted < 0)
        return Start::Lost;
    click(listed->ctl("FormMenu", "List2")->itemRects[size_t(wanted)].center());
    // A pick that lowers the tile count refills the list with no entry
    // selected: pick again, as a user would.
    int clicks = 1;
    auto picked = untilTrue(
        [&](const Snapshot& sn) {
            const ControlInfo* l = sn.ctl("FormMenu", "List2");
            if (!l || sn.active != "FormMenu")
                return false;
            if (l->listIndex >= 0 && l->items.value(l->listIndex).endsWith(ext, Qt::CaseInsensitive))
                return true;
            if (l->listIndex < 0 && clicks < 4)
                for (int i = 0; i < l->items.size(); ++i)
                    if (l->items[i].endsWith(ext, Qt::CaseInsensitive) && size_t(i) < l->itemRects.size()
                        && !l->itemRects[size_t(i)].isEmpty()) {
                        click(l->itemRects[size_t(i)].center());
                        ++clicks;
                        break;
                    }
            return false;
        },
        15s);
    if (!picked)
        return Start::Lost;
    click(picked->ctl("FormMenu", "Command1", 0)->centre());
    // The names dialog; then the board, dealt.
    auto dealt = untilTrue(
        [&](const Snapshot& sn) {
            if (sn.active == "FormNomi" && sn.dialogs.empty()) {
                const ControlInfo* gioca = sn.ctl("FormNomi", "Command1");
                const FormInfo* f = sn.form("FormNomi");
                if (gioca && gioca->onScreen && gioca->enabled && f && f->rect.contains(gioca->centre()))
                    click(gioca->centre());
                else if (gioca && gioca->onScreen && !gioca->enabled && onScreen(sn, "FormNomi", "Text1", 0)) {
                    click(sn.ctl("FormNomi", "Text1", 0)->centre());
                    tap(XK_a);
                }
                return false;
            }
            return sn.active == b.form && sn.shown(b.form) && !placesInView(sn, b.form).empty();
        },
        30s);
    return dealt ? Start::Dealt : Start::Lost;
}

void Soaker::randomInput(const Snapshot& snap, int mode)
{
    std::uniform_int_distribution<int> pct(0, 99);
    const FormInfo* f = snap.form(snap.active);
    const QRect area = f ? f->rect : QRect(0, 0, s_.screenWidth(), s_.screenHeight());
    // Keys weigh more in the key modes, clicks in mouse mode.
    const int keyShare = mode == 0 ? 25 : 65;
    if (pct(rng_) < keyShare) {
        static const unsigned long keys[] = {XK_space, XK_space, XK_Return, XK_Return, XK_Left, XK_Right,
                                             XK_Up,    XK_Down,  XK_Tab,    XK_Escape, XK_a,    XK_1};
        const unsigned long k = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(rng_)];
        if (pct(rng_) < 5) {
            hold(k, Ms(std::uniform_int_distribution<int>(300, 1500)(rng_)));
            ++cov_.holds;
        } else {
            tap(k);
        }
        ++cov_.keys;
        return;
    }
    // Clicks: on a control of the active form (places, tiles, the exit
    // confirmation's faces), on a menu-bar entry, or anywhere.
    std::vector<const ControlInfo*> targets, menus;
    if (f)
        for (const ControlInfo& c : f->controls) {
            if (!c.onScreen || c.rect.isEmpty())
                continue;
            (c.kind == "Menu" ? menus : targets).push_back(&c);
        }
    const int at = pct(rng_);
    QPoint p;
    const ControlInfo* menuItem = nullptr;
    if (at < 3 && !menus.empty()) {
        menuItem = menus[std::uniform_int_distribution<size_t>(0, menus.size() - 1)(rng_)];
        p = menuItem->centre();
    } else if (at < 75 && !targets.empty()) {
        const ControlInfo* c = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng_)];
        p = QPoint(c->rect.x() + std::uniform_int_distribution<int>(0, std::max(0, c->rect.width() - 1))(rng_),
                   c->rect.y() + std::uniform_int_distribution<int>(0, std::max(0, c->rect.height() - 1))(rng_));
    } else {
        p = QPoint(area.x() + std::uniform_int_distribution<int>(0, std::max(0, area.width() - 1))(rng_),
                   area.y() + std::uniform_int_distribution<int>(0, std::max(0, area.height() - 1))(rng_));
    }
    if (menuItem && menuItem->name == "mnuAvvia")
        ++cov_.riavvia;
    else if (menuItem && menuItem->name == "mnuEsci")
        ++cov_.esci;
    click(p);
    ++cov_.clicks;
}

void Soaker::play(const BoardRoad& b, int board, int mode, Clock::time_point sliceEnd)
{
    // Random input while the board or its prize window is in front; any
    // other window random input opened is led back from, and the menu
    // coming back ends the slice.
    int stray = 0;
    // A game to be played to its end: small boards, with the time it needs
    // (the found pairs' waits, the applause before the prize window).
    bool solve = false;
    if (auto first = look(); first && placesInView(*first, b.form).size() <= 8 && rng_() % 3 == 0) {
        solve = true;
        sliceEnd = std::max(sliceEnd, Clock::now() + 25s);
    }
    while (Clock::now() < sliceEnd) {
        auto snap = look();
        if (!snap)
            return;
        if (snap->active == "FormMenu" && snap->shown("FormMenu") && !snap->shown(b.form)) {
            ++cov_.randomReturns;
            return;
        }
        if (solve && snap->active == "FormPremio")
            solve = false; // the end reached: random input again
        const bool ours = (snap->active == b.form || snap->active == "FormPremio") && snap->dialogs.empty() && !snap->popupOpen;
        if (!ours) {
            stepBack(*snap, stray++);
            settle(150ms);
            continue;
        }
        stray = 0;
        // Now and then a pair that belongs together, and in one game out
        // of four every pair in turn, so that games end and the prize window
        // opens too.
        if (snap->active == b.form && (solve || rng_() % 8 == 0)) {
            if (!placesEnabled(*snap, b.form) || !snap->ctl(b.form, "FramePosto", 0)) {
                settle(100ms); // a pair being judged
                continue;
            }
            if (auto pair = findPair(*snap, b.form, true)) {
                click(snap->ctl(b.form, "FramePosto", pair->first)->centre());
                settle(50ms);
                click(snap->ctl(b.form, "FramePosto", pair->second)->centre());
                cov_.clicks += 2;
                ++cov_.pairs;
                settle(300ms);
                continue;
            }
            if (solve) {
                settle(200ms); // every pair found: the prize window is on its way
                continue;
            }
        }
        randomInput(*snap, mode);
        ++cov_.inputs[board][mode];
        // Now and then the board's own menu items.
        if (snap->active == b.form && rng_() % 40 == 0) {
            const bool restart = rng_() % 2;
            const ControlInfo* item = snap->ctl(b.form, restart ? "mnuAvvia" : "mnuEsci");
            if (item && item->onScreen) {
                click(item->centre());
                ++(restart ? cov_.riavvia : cov_.esci);
            }
        }
    }
}

void Soaker::detour()
{
    ++cov_.detours;
    if (rng_() % 2) {
        // A few random clicks and keys on the menu, until something else
        // opens (the names dialog, the exit confirmation, a drop-down).
        for (int i = 0; i < 8; ++i) {
            auto snap = look();
            if (!snap || !menuReady(*snap))
                return;
            std::vector<const ControlInfo*> targets;
            for (const ControlInfo& c : snap->form("FormMenu")->controls)
                if (c.onScreen && !c.rect.isEmpty() && c.kind != "Menu")
                    targets.push_back(&c);
            if (rng_() % 3 == 0 || targets.empty()) {
                static const unsigned long keys[] = {XK_space, XK_Return, XK_Left, XK_Right, XK_Up, XK_Down, XK_Tab, XK_Escape};
                tap(keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(rng_)]);
            } else {
                const ControlInfo* c = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng_)];
                click(c->centre());
            }
            settle(100ms);
        }
        return;
    }
    // One of the menu bar's windows.
    static const QStringList roads[] = {{"mnuConfigurazioni"}, {"mnuInformazioni", "mnuAbout"},
                                        {"mnuCrea", "mnugg"},  {"mnuCrea", "mnuSS"},
                                        {"mnuCrea", "mnuPG"},  {"mnuCrea", "mnuPS"}};
    const QStringList& road = roads[std::uniform_int_distribution<size_t>(0, std::size(roads) - 1)(rng_)];
    for (const QString& item : road) {
        std::optional<Snapshot> snap;
        const auto until = Clock::now() + 5s;
        while (Clock::now() < until) {
            snap = look();
            if (!snap)
                return;
            if (onScreen(*snap, "FormMenu", item))
                break;
            settle(100ms);
        }
        const ControlInfo* c = snap ? snap->ctl("FormMenu", item) : nullptr;
        if (!c || !c->onScreen || !c->enabled)
            return; // the soak leads back from wherever this left the menu
        click(c->centre());
    }
    ++cov_.menuWindows;
    // Let the window come up before leading back from it.
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
        auto snap = look();
        if (!snap || (snap->active != "FormMenu" && !snap->active.isEmpty()))
            return;
        settle(100ms);
    }
}

// Beside every set of the data folders, a large one: its pairs repeated up
// to 12, so that boards of 16, 18 and 24 tiles can be dealt too.
void addLargeSets(Session& s)
{
    namespace fs = std::filesystem;
    for (const char* sub : {"ii", "pi"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(s.settingsRoot() / "dati" / sub, ec)) {
            if (!e.is_regular_file() || e.path().stem().string().find("grande") != std::string::npos)
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<std::string> lines;
            for (std::string l; std::getline(in, l);)
                lines.push_back(l + "\n");
            if (lines.size() < 4)
                continue;
            fs::path big = e.path();
            big.replace_filename(e.path().stem().string() + " grande" + e.path().extension().string());
            std::ofstream out(big, std::ios::binary | std::ios::trunc);
            for (size_t pair = 0; pair < 12; ++pair)
                for (size_t k = 0; k < 4; ++k)
                    out << lines[(pair * 4 + k) % (lines.size() / 4 * 4)];
        }
    }
}

// The odd-files mode (SOAK_ODD_FILES=1): beside the good sets, damaged and
// odd ones of every kind (HostileFiles.h) in both data folders, sets whose
// pictures and movies are odd files, and players whose profiles are.
void addOddFiles(Session& s)
{
    namespace fs = std::filesystem;
    const fs::path data = s.settingsRoot() / "dati";
    const std::uintmax_t huge = std::uintmax_t(16) << 20;
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    const QByteArray picture = bytesOf(data / "gif" / "sole.gif");
    const QByteArray movie = bytesOf(data / "swf" / "sole.swf");
    const QByteArray sound = bytesOf(data / "suoni" / "sole.wav");
    for (const auto& [sub, ext, good] :
         {std::tuple{"ii", "kgg", "immagini uguali grande.kgg"}, std::tuple{"ii", "kss", "filmati uguali grande.kss"},
          std::tuple{"pi", "kpg", "animali e cose grande.kpg"}, std::tuple{"pi", "kps", "parole e filmati grande.kps"}}) {
        const QByteArray set = bytesOf(data / sub / good);
        for (const OddKind& k : oddKinds())
            makeOdd(data / sub / (std::string("odd ") + k.name + "." + ext), k.odd, set, picture, huge);
    }
    for (const auto& [sub, ext, good, other] :
         {std::tuple{"gif", "kgg", picture, sound}, std::tuple{"swf", "kss", movie, picture}}) {
        QByteArray set;
        for (const OddKind& k : oddKinds()) {
            const fs::path medium = data / sub / (std::string("odd-") + k.name + "." + sub);
            makeOdd(medium, k.odd, good, other, huge);
            const QByteArray line = QByteArray::fromStdString(medium.string());
            set += line + "\r\n" + line + "\r\n\r\n\r\n";
        }
        makeOdd(data / "ii" / (std::string("odd media.") + ext), Odd::Good, set, {});
    }
    const QByteArray profile = bytesOf(s.profileFile());
    for (const OddKind& k : oddKinds())
        makeOdd(s.settingsRoot() / "utenti" / (std::string("odd-") + k.name + ".ini"), k.odd, profile, picture, huge);
}

void Soaker::run()
{
    const auto begin = Clock::now();
    soak(begin);
    summary(begin);
}

void Soaker::soak(Clock::time_point begin)
{
    const auto end = begin + std::chrono::seconds(gSeconds);
    // However short the run, every board meets every mode; a hard stop at
    // twice the time asked (or ten minutes more) keeps a slow machine bounded.
    const auto hardEnd = end + std::max(std::chrono::seconds(gSeconds), std::chrono::seconds(600));
    // A slice of random input per game: long runs play longer games.
    const auto slice = std::chrono::seconds(gSlice > 0 ? gSlice : std::clamp(gSeconds / 40, 4L, 45L));

    if (!startToMenu())
        return;
    quit();
    if (fatal())
        return;
    addLargeSets(s_);
    if (qEnvironmentVariableIntValue("SOAK_ODD_FILES") == 1)
        addOddFiles(s_);

    const auto& roads = boards();
    for (int cycle = 0;; ++cycle) {
        const auto now = Clock::now();
        if ((now >= end && cov_.complete()) || now >= hardEnd)
            break;
        // Until every board has met every mode, the mode least covered.
        int mode = cycle % 4;
        if (!cov_.complete()) {
            int most = -1;
            for (int m = 0; m < 4; ++m) {
                int missing = 0;
                for (const auto& b : cov_.games)
                    missing += b[m] == 0;
                if (missing > most) {
                    most = missing;
                    mode = m;
                }
            }
        }
        const int tiles = kTiles[std::uniform_int_distribution<int>(0, 6)(rng_)];
        // Settings of this run: the mode, a tile count, the highlight style,
        // the restart rule, the fastest automatic scanning.
        editProfile(s_, {{kModalitaInput, std::to_string(mode)},
                         {kNumeroTessere, std::to_string(tiles)},
                         {kVelocitaScansione, "4"},
                         {kUsaRiquadro, rng_() % 2 ? "True" : "False"},
                         {kRipartiDallInizio, rng_() % 2 ? "True" : "False"},
                         {kSuoniAttivi, "False"}});
        if (fatal())
            return;
        ++cov_.runs;
        if (!startToMenu()) {
            if (fatal())
                return;
            continue; // ended with code 0 meanwhile: next run
        }
        std::vector<int> order = {0, 1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), rng_);
        bool running = true;
        for (int board : order) {
            if (Clock::now() >= hardEnd || (Clock::now() >= end && cov_.complete()))
                break;
            const BoardRoad& b = roads[size_t(board)];
            SCOPED_TRACE(std::string(b.form) + " mode " + kModeNames[mode] + " tiles " + std::to_string(tiles));
            // Games on this board until its slice is over (random input may
            // bring the menu back early).
            const auto sliceEnd = std::min(hardEnd, Clock::now() + slice);
            bool first = true;
            while (running && (first || Clock::now() < sliceEnd)) {
                first = false;
                if (rng_() % 5 == 0) {
                    detour();
                    if (fatal())
                        return;
                    if (ended0_ || !leadToMenu()) {
                        running = false;
                        break;
                    }
                }
                Start st = Start::Lost;
                for (int tries = 0; tries < 3 && st == Start::Lost; ++tries) {
                    st = startGame(b);
                    if (fatal())
                        return;
                    if (ended0_) {
                        running = false;
                        break;
                    }
                    if (st == Start::Lost) {
                        ++cov_.lostStarts;
                        if (!leadToMenu()) {
                            running = false;
                            break;
                        }
                    }
                }
                if (!running)
                    break;
                if (st == Start::Unlisted) {
                    ++cov_.unlisted;
                    break;
                }
                if (st != Start::Dealt)
                    break;
                ++cov_.games[board][mode];
                if (auto dealt = last_)
                    ++cov_.tiles[int(placesInView(*dealt, b.form).size())];
                play(b, board, mode, sliceEnd);
                if (fatal())
                    return;
                if (ended0_) {
                    running = false;
                    break;
                }
                ++cov_.ledBack;
                if (!leadToMenu()) {
                    running = false;
                    break;
                }
            }
            if (!running)
                break;
        }
        // A run stops on a fault of the program (the soak ends) or when
        // nothing led back to the menu (the next run starts the program).
        if (fatal())
            return;
        if (running) {
            quit();
            if (fatal())
                return;
        }
    }
}

void Soaker::summary(Clock::time_point begin)
{
    const auto& roads = boards();
    // What was covered, board by mode.
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin).count();
    std::ostringstream o;
    o << "soak seed " << gSeed << ": " << secs << " s, " << cov_.runs << " runs, " << cov_.clicks << " clicks, " << cov_.keys
      << " keys (" << cov_.holds << " held), " << cov_.pairs << " pairs picked, " << cov_.riavvia << " Riavvia, " << cov_.esci
      << " Esci, " << cov_.randomReturns << " returns to the menu by random input, " << cov_.prizes << " prize windows, "
      << cov_.names << " names-dialog steps, " << cov_.dialogs << " dialog answers, " << cov_.menuExitFrames
      << " menu exit confirmations closed, " << cov_.popups << " drop-downs closed, " << cov_.otherWindows
      << " other windows left, " << cov_.unasked0 << " exits by random input, " << cov_.unlisted << " boards with no set listed, "
      << cov_.lostStarts << " starts repeated, " << cov_.detours << " detours from the menu (" << cov_.menuWindows
      << " menu-bar windows)\n";
    o << "soak seed " << gSeed << " games (board x mode):";
    for (int m = 0; m < 4; ++m)
        o << " " << kModeNames[m];
    o << "\n";
    for (int bi = 0; bi < 5; ++bi) {
        o << "soak seed " << gSeed << "   " << roads[size_t(bi)].form;
        for (int m = 0; m < 4; ++m)
            o << " " << cov_.games[bi][m] << "/" << cov_.inputs[bi][m];
        o << "\n";
    }
    o << "soak seed " << gSeed << " tiles:";
    for (const auto& [t, n] : cov_.tiles)
        o << " " << t << "x" << n;
    o << "  coverage " << (cov_.complete() ? "complete" : "INCOMPLETE") << "\n";
    std::cout << o.str() << std::flush;
    if (!failed_) {
        EXPECT_TRUE(cov_.complete()) << "seed " << gSeed << ": not every board was played in every mode";
    }
}

} // namespace

TEST(Soak, RandomInputOnEveryBoardInEveryMode)
{
    Session s({.width = (gSeed % 2) ? 1024 : 1280, .height = (gSeed % 2) ? 768 : 1024});
    Soaker(s).run();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        gSeconds = std::atol(argv[1]);
    if (argc > 2)
        gSeed = unsigned(std::strtoul(argv[2], nullptr, 10));
    if (argc > 3)
        gSlice = std::atol(argv[3]);
    return RUN_ALL_TESTS();
}
