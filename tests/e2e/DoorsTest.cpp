// Doors a person sees open, with real X input. A click at the left end, the
// middle or the right end of every option and check box of the menu and the
// settings window selects it (and the menu's option lights orange where the
// pointer is, since a click there acts); Tab goes round every window,
// reaching every shown, enabled control that acts and no hidden one nor one
// without a keyboard action, entering option groups at their chosen option,
// and the focused control (a tab strip and a list too) shows a mark at least
// three pixels wide on screen.
#include "Flows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <set>

using namespace e2e;

namespace {

QString keyOf(const ControlInfo& c) { return c.index >= 0 ? QStringLiteral("%1(%2)").arg(c.name).arg(c.index) : c.name; }

QString focusKey(const Snapshot& s)
{
    return s.focusIndex >= 0 ? QStringLiteral("%1(%2)").arg(s.focusName).arg(s.focusIndex) : s.focusName;
}

struct Spot {
    const char* where;
    int x(const QRect& r) const
    {
        const QString w = QString::fromLatin1(where);
        return w == "left" ? r.left() + 2 : w == "right" ? r.right() - 2 : r.center().x();
    }
};
const Spot kSpots[] = {{"left"}, {"middle"}, {"right"}};

// Clicks every spot of every option and check box of the form shown now;
// an option is first moved away from (another option of its group is
// clicked), so that each click has something to change.
void clickAcross(Session& s, const QString& form, const QStringList& names, bool hoverColour)
{
    for (const QString& name : names) {
        auto snap = s.probe();
        ASSERT_TRUE(snap);
        std::vector<const ControlInfo*> group = snap->members(form, name);
        if (group.empty())
            if (const ControlInfo* one = snap->ctl(form, name))
                group.push_back(one);
        ASSERT_FALSE(group.empty()) << name.toStdString();
        for (const ControlInfo* c : group) {
            if (!c->onScreen || !c->enabled)
                continue;
            const QString what = keyOf(*c);
            for (const Spot& spot : kSpots) {
                auto now = s.probe();
                ASSERT_TRUE(now);
                const ControlInfo* me = now->ctl(form, c->name, c->index);
                const QPoint at(spot.x(me->rect), me->rect.center().y());
                int want = 1;
                if (me->kind == "Option") {
                    const ControlInfo* other = nullptr;
                    for (const ControlInfo* o : group)
                        if (o->index != c->index && now->ctl(form, o->name, o->index)->onScreen)
                            other = now->ctl(form, o->name, o->index);
                    if (other && me->value == 1) {
                        s.click(other->centre());
                        ASSERT_TRUE(
                            s.waitProbe([&](const Snapshot& x) { return x.ctl(form, c->name, c->index)->value == 0; }, 5s))
                            << what.toStdString() << ": the other option did not take the click";
                    }
                } else {
                    want = me->value == 1 ? 0 : 1;
                }
                s.move(at.x(), at.y());
                if (hoverColour) {
                    EXPECT_TRUE(
                        s.waitProbe([&](const Snapshot& x) { return x.ctl(form, c->name, c->index)->backColor == 0x0080FF; }, 5s))
                        << what.toStdString() << " is not orange under the pointer at its " << spot.where;
                }
                s.click(at);
                EXPECT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.ctl(form, c->name, c->index)->value == want; }, 5s))
                    << "a click at the " << spot.where << " of " << what.toStdString() << " (x " << at.x() << " in "
                    << me->rect.left() << "-" << me->rect.right() << ") did not select it";
            }
        }
    }
}

} // namespace

TEST(Doors, EveryOptionOfTheMenuTakesAClickAcrossItsWidth)
{
    Session s;
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    clickAcross(s, "FormMenu", {"Option1", "Option2", "Option3"}, true);
    quitFromMenu(s);
    expectNoFaults(s);
}

TEST(Doors, EveryOptionAndCheckBoxOfTheSettingsTakesAClickAcrossItsWidth)
{
    Session s({.width = 1280, .height = 1024});
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    clickMenu(s, "FormMenu", {"mnuConfigurazioni"});
    auto conf = s.waitActive("FormConfigura", 15s);
    ASSERT_TRUE(conf);
    // Every page: the tabs are chosen with the keyboard from the tab strip.
    std::set<QString> clicked;
    for (int page = 0; page < 3; ++page) {
        auto now = s.probe();
        ASSERT_TRUE(now);
        QStringList here;
        for (const ControlInfo& c : now->form("FormConfigura")->controls)
            if ((c.kind == "Option" || c.kind == "Check") && c.onScreen && !here.contains(c.name))
                here << c.name;
        // The input mode last: it shows and hides the check boxes.
        if (here.removeAll("Option4"))
            here << "Option4";
        clickAcross(s, "FormConfigura", here, false);
        ASSERT_FALSE(HasFatalFailure());
        for (const QString& n : here)
            clicked.insert(n);
        // The check boxes that the mouse mode and the scanning mode show.
        for (int mode = 0; mode < 2 && here.contains("Option4"); ++mode) {
            auto before = s.probe();
            s.click(before->ctl("FormConfigura", "Option4", mode)->centre());
            auto after = s.waitProbe([&](const Snapshot& x) { return x.ctl("FormConfigura", "Option4", mode)->value == 1; }, 5s);
            ASSERT_TRUE(after);
            QStringList shownNow;
            for (const ControlInfo& c : after->form("FormConfigura")->controls)
                if (c.kind == "Check" && c.onScreen && c.enabled)
                    shownNow << c.name;
            clickAcross(s, "FormConfigura", shownNow, false);
            ASSERT_FALSE(HasFatalFailure());
            for (const QString& n : shownNow)
                clicked.insert(n);
        }
        // To the next page.
        for (int i = 0; i < 60; ++i) {
            auto x = tabOnce(s);
            if (x && x->focusName == "TabStrip1")
                break;
        }
        s.tap(XK_Right);
        ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.focusName == "TabStrip1"; }, 5s));
    }
    for (const char* n : {"CheckSuoni", "optMaiuscolo1", "optMaiuscolo2", "OptionUtente", "Option4", "CheckRiquadro",
                          "CheckRiparti", "CheckDisabilitaMousePersonalizzato"})
        EXPECT_TRUE(clicked.count(QString::fromLatin1(n))) << n << " was never on screen to be clicked";
    expectNoFaults(s);
}

namespace {

const QStringList kFocusKinds{"Button",     "Option",   "Check",     "TextBox", "ListBox",  "ComboBox", "HScroll",
                              "PictureBox", "TabStrip", "DriveList", "DirList", "FileList", "ListView"};

const ControlInfo* byKey(const FormInfo& f, const QString& key)
{
    for (const ControlInfo& c : f.controls)
        if (keyOf(c) == key)
            return &c;
    return nullptr;
}

// Whether the container chain of c is all shown (the probe gives each
// control's own Visible).
bool shownWithContainers(const FormInfo& f, const ControlInfo& c)
{
    const ControlInfo* at = &c;
    for (int depth = 0; at && depth < 16; ++depth) {
        if (!at->visible)
            return false;
        at = at->container.isEmpty() ? nullptr : byKey(f, at->container);
    }
    return true;
}

bool isContainerOf(const FormInfo& f, const ControlInfo& box, const ControlInfo& c)
{
    for (const ControlInfo* at = &c; at && !at->container.isEmpty();) {
        if (at->container == keyOf(box))
            return true;
        at = byKey(f, at->container);
    }
    return false;
}

// A picture box lying on a button: the button's face.
bool isFace(const FormInfo& f, const ControlInfo& c)
{
    if (c.kind != "PictureBox")
        return false;
    for (const ControlInfo& b : f.controls)
        if (b.kind == "Button" && b.onScreen && b.rect.contains(c.rect))
            return true;
    return false;
}

// A shown frame or picture box, later in the design and not a container of
// c, that covers the whole of it.
bool behindPanel(const FormInfo& f, const ControlInfo& c)
{
    bool after = false;
    for (const ControlInfo& p : f.controls) {
        if (&p == &c) {
            after = true;
            continue;
        }
        if (after && (p.kind == "Frame" || p.kind == "PictureBox") && p.onScreen && !isContainerOf(f, p, c)
            && p.rect.contains(c.rect))
            return true;
    }
    return false;
}

// How many pixels, from the control's left edge inward at its middle
// height, are black: the width of the focus mark on screen.
int markWidth(const QImage& shot, const QRect& r)
{
    int n = 0;
    const int y = r.center().y();
    for (int x = r.left(); x <= r.right() && x < shot.width(); ++x, ++n) {
        const QColor px = shot.pixelColor(x, y);
        if (px.red() > 40 || px.green() > 40 || px.blue() > 40)
            break;
    }
    return n;
}

struct Walk {
    std::set<QString> reached;
    std::vector<std::string> problems;
};

// Tabs `presses` times round the form (which is active), and checks: every
// shown, enabled control that acts and can hold the focus is reached (an
// option counts when Tab reaches its group: the arrows move inside it); no
// control that is hidden, disabled, a face or behind a panel is, nor a
// picture box that does nothing with a key; an option group is entered at
// its chosen option; every control reached shows a mark at least 3 pixels
// wide.
Walk walkRound(Session& s, const QString& form, int presses, const std::set<QString>& leftOut = {})
{
    Walk w;
    auto first = s.probe();
    if (!first || !first->form(form)) {
        w.problems.push_back("no probe of " + form.toStdString());
        return w;
    }
    std::set<QString> marked;
    std::set<QString> groupsReached; // container + name of options
    QString lastGroup;               // the option group the focus stood in, if any
    auto look = [&](const Snapshot& x, bool byTab) {
        if (x.focusForm != form)
            return;
        const FormInfo* f = x.form(form);
        const QString key = focusKey(x);
        const ControlInfo* c = byKey(*f, key);
        if (!c)
            return;
        w.reached.insert(key);
        const QString group = c->kind == "Option" ? c->container + "/" + c->name : QString();
        if (!group.isEmpty()) {
            groupsReached.insert(group);
            // Tab enters a group at its chosen option.
            if (byTab && group != lastGroup && c->value != 1) {
                for (const ControlInfo& o : f->controls)
                    if (o.kind == "Option" && o.container == c->container && o.name == c->name && o.value == 1)
                        w.problems.push_back("Tab entered the options " + group.toStdString() + " at " + key.toStdString()
                                             + ", not at the chosen " + keyOf(o).toStdString());
            }
        }
        lastGroup = group;
        if (!shownWithContainers(*f, *c) || !c->onScreen || !c->enabled || isFace(*f, *c) || behindPanel(*f, *c))
            w.problems.push_back("Tab reached " + key.toStdString() + ", which is hidden, disabled, a face or covered");
        if (c->kind == "PictureBox" && !c->keys)
            w.problems.push_back("Tab reached " + key.toStdString() + ", which does nothing with a key");
        // Every control that holds the focus shows the ring: tab strips and
        // lists as well as buttons (a board's focus keeper, which its design
        // places beyond the window's edge, cannot show one).
        if (kFocusKinds.contains(c->kind) && !marked.count(key)) {
            marked.insert(key);
            const QImage shot = s.screenshot();
            if (!shot.rect().contains(c->rect))
                return;
            const int width = markWidth(shot, c->rect);
            if (width < 3) {
                s.save(shot, QStringLiteral("mark-%1-%2").arg(form, key).toStdString());
                w.problems.push_back("the focus mark of " + key.toStdString() + " is " + std::to_string(width) + " px wide");
            }
        }
    };
    look(*first, false);
    for (int i = 0; i < presses; ++i)
        if (auto x = tabOnce(s))
            look(*x, true);
    auto last = s.probe();
    if (!last)
        return w;
    const FormInfo* f = last->form(form);
    for (const ControlInfo& c : f->controls) {
        if (!c.acts || !kFocusKinds.contains(c.kind) || leftOut.count(c.name))
            continue;
        if (c.kind == "PictureBox" && !c.keys) // no keyboard action: no stop
            continue;
        if (!shownWithContainers(*f, c) || !c.onScreen || !c.enabled || isFace(*f, c) || behindPanel(*f, c))
            continue;
        const bool seen =
            c.kind == "Option" ? groupsReached.count(c.container + "/" + c.name) > 0 : w.reached.count(keyOf(c)) > 0;
        if (!seen)
            w.problems.push_back("Tab never reached " + keyOf(c).toStdString());
    }
    return w;
}

void expectWalk(Session& s, const QString& form, int presses, const std::set<QString>& leftOut = {})
{
    const Walk w = walkRound(s, form, presses, leftOut);
    std::string all;
    for (const std::string& p : w.problems)
        all += "  " + p + "\n";
    EXPECT_TRUE(w.problems.empty()) << form.toStdString() << ":\n" << all;
    EXPECT_FALSE(w.reached.empty()) << "Tab reached nothing on " << form.toStdString();
}

// The menu bar of the active form takes the keyboard with F10 (its first
// entry's menu opens, or the entry is lit when it has none) and gives it
// back with Escape.
void expectMenuBarByKeys(Session& s, const QString& form)
{
    const QString before = s.probe()->focusName;
    ASSERT_FALSE(before.isEmpty()) << "no control of " << form.toStdString() << " has the focus";
    s.tap(XK_F10);
    auto bar = s.waitProbe([](const Snapshot& x) { return x.popupOpen || x.focusName.isEmpty(); }, 5s);
    ASSERT_TRUE(bar) << "F10 did not reach the menu bar of " << form.toStdString();
    if (bar->popupOpen) {
        // The first Escape closes the menu, the second leaves the bar.
        s.tap(XK_Escape);
        EXPECT_TRUE(s.waitProbe([](const Snapshot& x) { return !x.popupOpen; }, 5s));
    }
    s.tap(XK_Escape);
    EXPECT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.active == form && x.focusName == before; }, 5s))
        << "Escape did not give the keyboard back on " << form.toStdString();
}

} // namespace

TEST(Doors, TabGoesRoundTheSplashTheMenuAndItsWindows)
{
    Session s({.width = 1280, .height = 1024});
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    quitFromMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    // Manual scanning: its option is not the first of the input modes, and
    // the tile count's and the game kind's are not the first of theirs.
    editProfile(s, {{kModalitaInput, "1"}});
    // The splash, on the second start (no first-start questions).
    s.start();
    ASSERT_TRUE(s.waitActive("FormAvvio", 20s));
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.focusForm == "FormAvvio"; }, 10s)) << "the splash has no focus";
    expectWalk(s, "FormAvvio", 3);
    s.tap(XK_Return);
    auto menu = waitMenuReady(s);
    ASSERT_TRUE(menu) << "Enter on the splash's focused button did not open the menu";

    expectWalk(s, "FormMenu", 16);
    expectMenuBarByKeys(s, "FormMenu");

    // The settings window, from the menu bar by the keyboard: F10, Right
    // to "Configurazioni", Enter.
    s.tap(XK_F10);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.popupOpen; }, 5s));
    s.tap(XK_Escape);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return !x.popupOpen; }, 5s));
    s.tap(XK_Right);
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitActive("FormConfigura", 15s)) << "F10, Right, Enter did not open the settings";
    // It opens with the focus on the tab strip, which shows the ring.
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.focusName == "TabStrip1"; }, 5s));
    expectWalk(s, "FormConfigura", 30);
    // The other two pages, chosen from the tab strip with the arrow key.
    for (int page = 2; page <= 3; ++page) {
        ASSERT_TRUE(tabTo(s, "FormConfigura", "TabStrip1", 40)) << "Tab never came back to the tab strip";
        s.tap(XK_Right);
        ASSERT_TRUE(s.waitProbe(
            [&](const Snapshot& x) {
                return x.ctl("FormConfigura", "TabStrip1")->listIndex == page - 1 && x.focusName == "TabStrip1";
            },
            5s))
            << "page " << page;
        expectWalk(s, "FormConfigura", 30);
    }
    // Manual scanning is still the input mode: Tab entering its group did
    // not change it.
    EXPECT_EQ(s.probe()->ctl("FormConfigura", "Option4", 1)->value, 1);
    backToMenu(s, "FormConfigura");
    ASSERT_FALSE(HasFatalFailure());

    clickMenu(s, "FormMenu", {"mnuInformazioni", "mnuAbout"});
    ASSERT_TRUE(s.waitActive("FormInfo", 15s));
    expectWalk(s, "FormInfo", 4);
    backToMenu(s, "FormInfo");
    ASSERT_FALSE(HasFatalFailure());

    // The names dialog, by the keyboard: Tab to "Gioca", Enter.
    auto ready = waitMenuReady(s);
    ASSERT_TRUE(ready);
    const ControlInfo* sets = ready->ctl("FormMenu", "List2");
    ASSERT_TRUE(sets && !sets->itemRects.empty());
    s.click(sets->itemRects.front().center());
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return x.ctl("FormMenu", "List2")->listIndex >= 0; }, 5s));
    bool onGioca = false;
    for (int i = 0; i < 20 && !onGioca; ++i)
        if (auto x = tabOnce(s))
            onGioca = x->focusName == "Command1" && x->focusIndex == 0;
    ASSERT_TRUE(onGioca) << "Tab never reached \"Gioca\"";
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitActive("FormNomi", 15s));
    expectWalk(s, "FormNomi", 4);
    expectNoFaults(s);
}

TEST(Doors, TabGoesRoundEveryEditorAndItsMenuBarLeavesIt)
{
    Session s({.width = 1280, .height = 1024});
    startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* item;
        const char* form;
    } editors[] = {{"mnugg", "Formgg"}, {"mnuSS", "FormSS"}, {"mnuPG", "Formpg"}, {"mnuPS", "FormPS"}};
    for (const auto& e : editors) {
        const QString form = QString::fromLatin1(e.form);
        auto open = openEditor(s, QString::fromLatin1(e.item), form, QString(), 20s);
        ASSERT_TRUE(open) << e.form;
        // Focus starts at the first Tab stop of the design, the pair
        // navigator, not at the copy check box at the foot.
        auto first = s.waitProbe([&](const Snapshot& x) { return x.focusForm == form; }, 5s);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->focusName, "HScroll1") << e.form;
        // The pictures that choose a file are reached by another road.
        expectWalk(s, form, 16, {"Image1", "Image2"});
        // The chooser panel open over the window: Tab stays on its controls.
        const QString opener = form == "FormSS" || form == "FormPS" ? QStringLiteral("Command3") : QStringLiteral("Image2");
        const QString closer = form == "FormSS" || form == "FormPS" ? QStringLiteral("Command7") : QStringLiteral("Command3");
        auto before = s.probe();
        if (const ControlInfo* previews = before->ctl(form, "CheckAnteprima"); previews && previews->value == 0) {
            // The picture browser, not the system's file dialog.
            s.clickControl(*before, form, "CheckAnteprima");
            before = s.waitProbe([&](const Snapshot& x) { return x.ctl(form, "CheckAnteprima")->value == 1; }, 5s);
            ASSERT_TRUE(before);
        }
        s.clickControl(*before, form, opener);
        auto panel = s.waitProbe([&](const Snapshot& x) { return x.ctl(form, "Frame1")->onScreen; }, 15s);
        ASSERT_TRUE(panel) << "the chooser panel of " << e.form << " did not open";
        s.save(s.screenshot(), "panel-" + form.toStdString());
        const Walk inPanel = walkRound(s, form, 10, {"Image1", "Image2"});
        for (const std::string& p : inPanel.problems)
            ADD_FAILURE() << e.form << " with the panel open: " << p;
        for (const QString& k : inPanel.reached) {
            const ControlInfo* c = byKey(*panel->form(form), k);
            EXPECT_TRUE(c && (c->container == "Frame1" || byKey(*panel->form(form), c->container)))
                << "Tab left the panel of " << e.form << " for " << k.toStdString();
        }
        EXPECT_TRUE(inPanel.reached.count(closer)) << e.form;
        auto open2 = s.probe();
        s.clickControl(*open2, form, closer);
        ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !x.ctl(form, "Frame1")->onScreen; }, 10s));
        // "Esci" by the keyboard: F10 and Enter, then "No" to the question;
        // Alt+E, then "Sì".
        s.tap(XK_F10);
        s.tap(XK_Return);
        auto q = s.waitProbe([](const Snapshot& x) { return !x.dialogs.empty(); }, 10s);
        ASSERT_TRUE(q) << "F10 and Enter did not reach \"Esci\" on " << e.form;
        const DialogInfo::Button* no = q->dialogs.front().button(QStringLiteral("No"));
        ASSERT_TRUE(no);
        s.click(no->rect.center());
        ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.dialogs.empty() && x.active == form; }, 10s));
        s.chord({XK_Alt_L, XK_e});
        auto q2 = s.waitProbe([](const Snapshot& x) { return !x.dialogs.empty(); }, 10s);
        ASSERT_TRUE(q2) << "Alt+E did not reach \"Esci\" on " << e.form;
        const DialogInfo::Button* yes = q2->dialogs.front().button(QStringLiteral("Sì"));
        ASSERT_TRUE(yes);
        s.click(yes->rect.center());
        ASSERT_TRUE(waitMenuReady(s)) << "leaving " << e.form;
    }
    expectNoFaults(s);
}

namespace {

// From "Sì" of a shown exit confirmation, Tab reaches "No" and never a face
// of the two choices; both show the focus mark. Returns with "No" focused.
void expectConfirmationStops(Session& s, const QString& form)
{
    auto open =
        s.waitProbe([&](const Snapshot& x) { return x.ctl(form, "FrameUscita")->onScreen && x.focusName == "CommandSi"; }, 10s);
    ASSERT_TRUE(open) << "the confirmation of " << form.toStdString() << " is not shown with the focus on \"Sì\"";
    const QImage shot = s.screenshot();
    s.save(shot, "confirmation-" + form.toStdString());
    EXPECT_GE(markWidth(shot, open->ctl(form, "CommandSi")->rect), 3) << form.toStdString() << ": \"Sì\"";
    bool onNo = false;
    for (int i = 0; i < 30 && !onNo; ++i) {
        auto x = tabOnce(s);
        ASSERT_TRUE(x);
        EXPECT_FALSE(x->focusName.startsWith("Picture") && x->focusName != "PictureScansione")
            << "Tab reached the face " << x->focusName.toStdString() << " on " << form.toStdString();
        onNo = x->focusForm == form && x->focusName == "CommandNo";
    }
    ASSERT_TRUE(onNo) << "Tab never reached \"No\" on " << form.toStdString();
    auto now = s.probe();
    EXPECT_GE(markWidth(s.screenshot(), now->ctl(form, "CommandNo")->rect), 3) << form.toStdString() << ": \"No\"";
}

} // namespace

TEST(Doors, TabGoesRoundTheBoardItsConfirmationAndThePrize)
{
    const BoardRoad& b = boards()[3]; // FormmemGG: no focus keeper with the mouse
    const QString board = b.form;
    Session s;
    startWithProfile(s, {{kModalitaInput, "0"}, {kNumeroTessere, "4"}, {kSuoniAttivi, "False"}});
    ASSERT_FALSE(HasFatalFailure());

    // The menu's exit confirmation, opened from "Esci" by the keyboard.
    bool onEsci = false;
    for (int i = 0; i < 20 && !onEsci; ++i)
        if (auto x = tabOnce(s))
            onEsci = x->focusName == "Command1" && x->focusIndex == 1;
    ASSERT_TRUE(onEsci) << "Tab never reached \"Esci\"";
    s.tap(XK_Return);
    expectConfirmationStops(s, "FormMenu");
    ASSERT_FALSE(HasFatalFailure());
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitProbe([](const Snapshot& x) { return !x.ctl("FormMenu", "FrameUscita")->onScreen; }, 5s));

    startGame(s, b);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return x.active == board && placesEnabled(x, board); }, 10s));
    expectWalk(s, board, 6);
    expectMenuBarByKeys(s, board);

    // Its exit confirmation, from the menu bar: Alt+E.
    s.chord({XK_Alt_L, XK_e});
    expectConfirmationStops(s, board);
    ASSERT_FALSE(HasFatalFailure());
    s.tap(XK_Return);
    ASSERT_TRUE(s.waitProbe([&](const Snapshot& x) { return !x.ctl(board, "FrameUscita")->onScreen; }, 5s));

    // The prize window, after both pairs are found.
    findPairsByMouse(s, board, 2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.waitProbe(
        [](const Snapshot& x) {
            const ControlInfo* c = x.ctl("FormPremio", "Command1");
            return x.active == "FormPremio" && c && c->enabled && x.focusName == "Command1";
        },
        20s));
    expectWalk(s, "FormPremio", 3);
    expectNoFaults(s);
}
