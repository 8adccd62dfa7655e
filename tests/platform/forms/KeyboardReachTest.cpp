// Every control that acts can be reached: an option button or a check box
// takes a click anywhere in its rectangle; Tab goes round the shown,
// enabled controls in design order, past hidden ones, faces of big buttons
// and controls behind an open panel; a scroll bar is a Tab stop moved by
// keys; the menu bar opens with F10 and Alt + letter; the focused control
// shows a mark three pixels wide.
#include "platform/forms/ButtonControls.h"
#include "platform/forms/FocusMark.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuControl.h"
#include "platform/forms/RangeControls.h"
#include "support/TestHooks.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Every clickable control logs its name, with "(Index)" for array members, so the tests can
// compare `log` against exact lists. HScroll1 logs its value on each change.
class FormPorte : public FormOf<FormPorte> {
public:
    FormPorte() : FormOf("FormPorte")
    {
        // A handler taking an Index serves both single controls and array members. Only a
        // non-negative Index is written, so Option1 logs "Option1(1)" and Command1 logs
        // "Command1".
        for (const char* n : {"Command1", "CommandNascosto", "CommandInterno", "CommandSotto", "CommandFaccia", "CommandSpento",
                              "PictureFaccia", "Check1", "Option1", "mnuApri", "mnuEsci"}) {
            const QString name = QString::fromLatin1(n);
            onClick(name,
                    [this, name](int Index) { log << (Index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(Index) : name); });
        }
        // Reads the bar's value when Change runs, so the log shows the position after the move.
        onChange("HScroll1",
                 [this] { log << QStringLiteral("HScroll1_Change %1").arg(control<ScrollControl>("HScroll1").value()); });
    }
    // PictureFaccia lies inside CommandFaccia's rectangle as its face. PicturePannello, spanning
    // 0–1700 across and 300–1500 down, covers all of CommandSotto (120–1620, 900–1400) and only
    // the lower part of Command1 (120–620 down). mnuEsci is a top-level entry with no submenu and
    // no & in its caption.
    Design design() const override
    {
        return Design{
            button("Command1").caption("Primo").at(120, 120, 1500, 500),
            button("CommandNascosto").caption("nascosto").at(1800, 120, 1500, 500).hidden(),
            frame("FrameChiuso").at(3600, 120, 2000, 900).hidden(),
            button("CommandInterno").caption("interno").in("FrameChiuso").at(120, 240, 1500, 500),
            button("CommandSotto").caption("sotto").at(120, 900, 1500, 500),
            button("CommandFaccia").at(1800, 900, 1800, 800),
            pictureBox("PictureFaccia").at(1920, 1020, 1560, 560).borderStyle(0),
            button("CommandSpento").caption("spento").at(3800, 1200, 1500, 500).disabled(),
            checkBox("Check1").caption("Attiva").at(120, 1900, 3000, 500),
            option("Option1", 0).caption("uno").at(120, 2500, 1500, 400),
            option("Option1", 1).caption("due").at(1800, 2500, 1500, 400),
            hScroll("HScroll1").at(120, 3100, 3000, 300).range(1, 10).steps(1, 4).value(1),
            pictureBox("PicturePannello").at(0, 300, 1700, 1200).hidden(),
            menu("mnuFile").caption("&File"),
            menu("mnuApri").caption("&Apri").in("mnuFile"),
            menu("mnuEsci").caption("Esci"),
        }
            .client(6000, 3600);
    }
    QStringList log;
};

// TearDown unloads every form, so each test starts from a fresh load of the shared FormPorte.
class Reach : public ::testing::Test {
protected:
    void SetUp() override { f().log.clear(); }
    void TearDown() override { Forms::unloadAll(); }
    static FormPorte& f() { return FormPorte::get(); }
    // The window shown and holding the keyboard, as on a screen.
    static void showActive()
    {
        f().show();
        f().window()->activateWindow();
        QApplication::setActiveWindow(f().window());
        QCoreApplication::processEvents();
    }
    // Formats the focused control like the click log, and returns an empty string when no control
    // holds focus.
    static QString focused()
    {
        for (Control* c : f().controls())
            if (c->hasFocus())
                return c->index() >= 0 ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
        return QString();
    }
    // Sends each press to the form and records the focus after it. Backtab is sent with Shift
    // held, and only Tab carries "\t" as text.
    static QStringList tabRound(int presses, int key = Qt::Key_Tab)
    {
        QStringList seen;
        for (int i = 0; i < presses; ++i) {
            test::pressKey(f(), key, key == Qt::Key_Tab ? QStringLiteral("\t") : QString(),
                           key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << focused();
        }
        return seen;
    }
};

// ---- a click anywhere in an option or a check box ------------------------------

struct Spot {
    const char* where;
    // 0.0 is the left edge and 1.0 the right edge; the test clamps the point to stay inside.
    double share; // of the control's width, from its left edge
};

class WholeBox : public Reach, public ::testing::WithParamInterface<Spot> {};

TEST_P(WholeBox, OptionTakesTheClick)
{
    showActive();
    QWidget* w = f().ctl("Option1", 1).widget();
    // The x position is clamped to [1, width−2] so it stays within the widget. For a width of 100,
    // share 1.0 gives 100, clamped to 98. The y position is the middle row.
    const QPoint at(std::clamp(int(w->width() * GetParam().share), 1, w->width() - 2), w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    // Choosing member 1 clears member 0, and Click runs once, with the index.
    EXPECT_EQ(f().control<OptionControl>("Option1", 1).value(), 1) << GetParam().where;
    EXPECT_EQ(f().control<OptionControl>("Option1", 0).value(), 0);
    EXPECT_EQ(f().log, QStringList{"Option1(1)"});
}

TEST_P(WholeBox, CheckBoxTakesTheClick)
{
    showActive();
    QWidget* w = f().ctl("Check1").widget();
    const QPoint at(std::clamp(int(w->width() * GetParam().share), 1, w->width() - 2), w->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(f().control<CheckControl>("Check1").value(), 1) << GetParam().where;
    // A second click at the same spot clears the box, and each click logs once.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(f().control<CheckControl>("Check1").value(), 0) << GetParam().where;
    EXPECT_EQ(f().log, (QStringList{"Check1", "Check1"}));
}

INSTANTIATE_TEST_SUITE_P(Spots, WholeBox,
                         ::testing::Values(Spot{"left end", 0.0}, Spot{"middle", 0.5}, Spot{"right end", 1.0},
                                           Spot{"past the caption", 0.9}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "left end" becomes
                             // "left_end".
                             std::string n = info.param.where;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(Reach, AClickBesideTheBoxDoesNothing)
{
    showActive();
    QWidget* w = f().ctl("Option1", 1).widget();
    // Just outside the option, on the window: the option stays as it was.
    QTest::mouseClick(w->parentWidget(), Qt::LeftButton, Qt::NoModifier, w->geometry().topRight() + QPoint(3, 3));
    EXPECT_EQ(f().control<OptionControl>("Option1", 1).value(), 0);
    EXPECT_TRUE(f().log.isEmpty());
}

// ---- Tab stops ------------------------------------------------------------------

TEST_F(Reach, FocusStartsAtTheFirstStopOfTheDesign)
{
    showActive();
    // Command1 is the first shown, enabled control in design order.
    EXPECT_EQ(focused(), "Command1");
}

TEST_F(Reach, TabGoesRoundTheShownEnabledControlsOnly)
{
    showActive();
    // Not the hidden button, not the one in the hidden frame, not the
    // disabled one, not the face over CommandFaccia; one stop for the group
    // of options (the arrows move inside it); the scroll bar is a stop.
    const QStringList round{"CommandSotto", "CommandFaccia", "Check1", "Option1(0)", "HScroll1", "Command1"};
    EXPECT_EQ(tabRound(6), round);
    // Backward order is the round reversed, with Command1 moved from the front to the end:
    // HScroll1, Option1(0), Check1, CommandFaccia, CommandSotto, Command1.
    QStringList back = round;
    std::reverse(back.begin(), back.end());
    back.removeFirst();
    back << "Command1";
    EXPECT_EQ(tabRound(6, Qt::Key_Backtab), back);
}

TEST_F(Reach, ArrowsMoveInsideTheOptionGroup)
{
    showActive();
    f().ctl("Option1", 0).setFocus();
    // Right moves the focus to the next option and selects it as well.
    test::pressKey(f(), Qt::Key_Right);
    EXPECT_EQ(focused(), "Option1(1)");
    EXPECT_EQ(f().control<OptionControl>("Option1", 1).value(), 1);
}

TEST_F(Reach, ShownControlsBecomeStops)
{
    showActive();
    // Showing the frame makes CommandInterno reachable too. In design order, CommandSpento comes
    // after CommandFaccia, so it is the fifth stop.
    f().ctl("CommandNascosto").setVisible(true);
    f().ctl("FrameChiuso").setVisible(true);
    f().ctl("CommandSpento").setEnabled(true);
    f().ctl("Command1").setFocus();
    EXPECT_EQ(tabRound(4), (QStringList{"CommandNascosto", "CommandInterno", "CommandSotto", "CommandFaccia"}));
    EXPECT_EQ(tabRound(1).first(), "CommandSpento");
}

TEST_F(Reach, AnOpenPanelHidesWhatLiesUnderIt)
{
    showActive();
    // The panel covers the whole of CommandSotto and part of Command1.
    f().ctl("PicturePannello").setVisible(true);
    // zOrder(0) brings the panel to the front; the later test uses zOrder(1) to send it to the
    // back.
    f().ctl("PicturePannello").zOrder(0);
    f().ctl("Command1").setFocus();
    // CommandSotto is skipped because it is wholly covered, while Command1, only partly covered,
    // keeps its stop.
    EXPECT_EQ(tabRound(2), (QStringList{"CommandFaccia", "Check1"}));
    f().ctl("PicturePannello").setVisible(false);
    f().ctl("Command1").setFocus();
    EXPECT_EQ(tabRound(1), QStringList{"CommandSotto"});
}

TEST_F(Reach, APanelShownOverTheFocusedControlMovesTheFocusOn)
{
    showActive();
    f().ctl("CommandSotto").setFocus();
    f().ctl("PicturePannello").setVisible(true);
    f().ctl("PicturePannello").zOrder(0);
    // Covering the focused button moves focus to the next stop, CommandFaccia.
    EXPECT_EQ(focused(), "CommandFaccia");
    // Space now acts on what the user sees, not on the covered button.
    test::pressKey(f(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(f().log, QStringList{"CommandFaccia"});
}

TEST_F(Reach, APanelUnderTheControlHidesNothing)
{
    showActive();
    f().ctl("PicturePannello").setVisible(true);
    f().ctl("PicturePannello").zOrder(1); // to the back
    f().ctl("Command1").setFocus();
    EXPECT_EQ(tabRound(2), (QStringList{"CommandSotto", "CommandFaccia"}));
}

// ---- the scroll bar ---------------------------------------------------------------

struct ScrollKey {
    const char* name;
    int key;
    int from, to;
};

class ScrollKeys : public Reach, public ::testing::WithParamInterface<ScrollKey> {};

TEST_P(ScrollKeys, MoveTheBarAndRunItsChange)
{
    showActive();
    ScrollControl& bar = f().control<ScrollControl>("HScroll1");
    bar.setValue(GetParam().from);
    f().log.clear();
    bar.setFocus();
    test::pressKey(f(), GetParam().key);
    EXPECT_EQ(bar.value(), GetParam().to);
    const QStringList expected =
        GetParam().to == GetParam().from ? QStringList{} : QStringList{QStringLiteral("HScroll1_Change %1").arg(GetParam().to)};
    EXPECT_EQ(f().log, expected);
}

// The bar ranges over 1–10 with steps of 1 and 4. PageDown goes 3→7, PageUp 7→3, and PageDown from
// 8 stops at 10. Down and Up act like Right and Left. At either end the value stays put and no
// Change is logged.
INSTANTIATE_TEST_SUITE_P(Keys, ScrollKeys,
                         ::testing::Values(ScrollKey{"Right", Qt::Key_Right, 3, 4}, ScrollKey{"Left", Qt::Key_Left, 3, 2},
                                           ScrollKey{"Down", Qt::Key_Down, 3, 4}, ScrollKey{"Up", Qt::Key_Up, 3, 2},
                                           ScrollKey{"PageDown", Qt::Key_PageDown, 3, 7},
                                           ScrollKey{"PageUp", Qt::Key_PageUp, 7, 3},
                                           ScrollKey{"PageDownAtTheEnd", Qt::Key_PageDown, 8, 10},
                                           ScrollKey{"Home", Qt::Key_Home, 6, 1}, ScrollKey{"End", Qt::Key_End, 2, 10},
                                           ScrollKey{"LeftAtTheStart", Qt::Key_Left, 1, 1},
                                           ScrollKey{"RightAtTheEnd", Qt::Key_Right, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the menu bar -----------------------------------------------------------------

QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

TEST_F(Reach, F10OpensTheFirstMenuAndEscapeGivesTheKeyboardBack)
{
    showActive();
    f().ctl("Check1").setFocus();
    // F10 opens the submenu of the first top-level entry, mnuFile.
    test::pressKey(f(), Qt::Key_F10);
    QMenu* m = openMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, f().control<MenuControl>("mnuFile").subMenu());
    // The first Escape closes the menu. The second, sent to the form, leaves the bar so that
    // Check1 has the keyboard again.
    QTest::keyClick(m, Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);
    test::pressKey(f(), Qt::Key_Escape);
    EXPECT_EQ(focused(), "Check1");
    EXPECT_TRUE(f().log.isEmpty());
    // The bar has given the keys back: Space acts on the check box again.
    test::pressKey(f(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(f().log, QStringList{"Check1"});
    // And F10 opens it again.
    test::pressKey(f(), Qt::Key_F10);
    ASSERT_NE(openMenu(), nullptr);
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    test::pressKey(f(), Qt::Key_Escape);
    EXPECT_EQ(focused(), "Check1");
}

TEST_F(Reach, EnterInTheOpenMenuRunsTheItem)
{
    showActive();
    f().ctl("Command1").setFocus();
    // Alt+F opens File through the & in its caption; Down then selects Apri, and Return runs it.
    test::pressKey(f(), Qt::Key_F, QStringLiteral("f"), Qt::AltModifier);
    QMenu* m = openMenu();
    ASSERT_NE(m, nullptr);
    QTest::keyClick(m, Qt::Key_Down);
    QTest::keyClick(m, Qt::Key_Return);
    EXPECT_EQ(f().log, QStringList{"mnuApri"});
    EXPECT_EQ(focused(), "Command1");
}

TEST_F(Reach, AltAndTheFirstLetterRunAnItemWithoutMenu)
{
    showActive();
    f().ctl("Command1").setFocus();
    // Alt+E runs mnuEsci, matched by its caption's first letter, without opening any menu, and
    // focus stays on Command1.
    test::pressKey(f(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    EXPECT_EQ(f().log, QStringList{"mnuEsci"});
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(focused(), "Command1");
}

TEST_F(Reach, F10ThenRightAndEnterReachTheLastEntry)
{
    showActive();
    f().ctl("Command1").setFocus();
    test::pressKey(f(), Qt::Key_F10);
    ASSERT_NE(openMenu(), nullptr);
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    // After Escape closes File, Right moves along the bar to Esci without opening a menu, and
    // Return runs it.
    test::pressKey(f(), Qt::Key_Right);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_TRUE(f().log.isEmpty());
    test::pressKey(f(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(f().log, QStringList{"mnuEsci"});
    EXPECT_EQ(focused(), "Command1");
}

TEST_F(Reach, OtherAltLettersAndHiddenEntriesAreNotTheBars)
{
    showActive();
    f().ctl("Command1").setFocus();
    // No entry starts with X. Once mnuEsci is hidden, Alt+E no longer reaches it either.
    test::pressKey(f(), Qt::Key_X, QStringLiteral("x"), Qt::AltModifier);
    EXPECT_EQ(openMenu(), nullptr);
    f().ctl("mnuEsci").setVisible(false);
    test::pressKey(f(), Qt::Key_E, QStringLiteral("e"), Qt::AltModifier);
    EXPECT_TRUE(f().log.isEmpty());
    EXPECT_EQ(focused(), "Command1");
}

// ---- the focus mark -------------------------------------------------------------

// How many pixels from the left edge inward, at the middle height, are black.
int blackFromTheLeft(const QImage& img)
{
    // Counts the unbroken run of exactly black pixels from column 0 along the middle row. A first
    // pixel that is not black gives 0, and an all-black row gives the full width.
    int n = 0;
    const int y = img.height() / 2;
    while (n < img.width() && img.pixelColor(n, y) == QColor(Qt::black))
        ++n;
    return n;
}

struct Face {
    const char* name;
    const char* control;
    // Passed to setBackColor, so the mark is checked against each face colour.
    unsigned back; // colour reference
};

class Mark : public Reach, public ::testing::WithParamInterface<Face> {};

TEST_P(Mark, IsThreePixelsWideOnEveryFace)
{
    showActive();
    // Option1 is an array, so its member 0 is used; the other controls are single, with index −1.
    Control& c =
        f().ctl(QLatin1String(GetParam().control), QLatin1String(GetParam().control) == QLatin1String("Option1") ? 0 : -1);
    // The colour is set before focusing, so the mark must stand out on that face.
    c.setBackColor(GetParam().back);
    c.setFocus();
    ASSERT_TRUE(c.widget()->hasFocus());
    const QImage with = c.widget()->grab().toImage();
    EXPECT_GE(blackFromTheLeft(with), kFocusMarkWidth);
    // And only while it holds the focus.
    f().ctl("HScroll1").setFocus();
    const QImage without = c.widget()->grab().toImage();
    EXPECT_EQ(blackFromTheLeft(without), 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, Mark,
                         ::testing::Values(Face{"ButtonGrey", "Command1", 0xE0E0E0}, Face{"ButtonRed", "Command1", 0x0000FF},
                                           Face{"OptionWhite", "Option1", 0xFFFFFF}, Face{"OptionRed", "Option1", 0x0000FF},
                                           Face{"OptionOrange", "Option1", 0x0080FF}, Face{"CheckWhite", "Check1", 0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reach, TheScrollBarShowsTheMarkToo)
{
    showActive();
    f().ctl("HScroll1").setFocus();
    EXPECT_GE(blackFromTheLeft(f().ctl("HScroll1").widget()->grab().toImage()), kFocusMarkWidth);
}

// ---- option groups, controls without keys, the ring on every kind ----------------

class FormAnelli : public FormOf<FormAnelli> {
public:
    // Which handlers are registered decides the stops. PictureTasti takes keys, so it is a stop;
    // PictureColore has only a click, so it is not.
    FormAnelli() : FormOf("FormAnelli")
    {
        onKeyDown("PictureTasti", [](int&, int) {});
        onClick("PictureColore", [] {});
        onClick("Option2", [](int) {});
    }
    Design design() const override
    {
        return Design{
            tabStrip("TabStrip1").at(120, 120, 4000, 400).list({"Uno", "Due", "Tre"}),
            listBox("List1").at(120, 700, 2000, 1000).list({"primo", "secondo", "terzo"}),
            option("Option2", 0).caption("mouse").at(120, 1900, 1500, 400),
            option("Option2", 1).caption("manuale").at(120, 2400, 1500, 400),
            option("Option2", 2).caption("automatica").at(120, 2900, 1500, 400),
            pictureBox("PictureColore").at(2400, 1900, 900, 900),
            pictureBox("PictureTasti").at(3500, 1900, 900, 900),
            textBox("Text1").at(120, 3500, 3000, 400),
        }
            .client(6000, 4200);
    }
};

class Rings : public ::testing::Test {
protected:
    // Unloads every form after each test, as Reach does.
    void TearDown() override { Forms::unloadAll(); }
    static FormAnelli& g() { return FormAnelli::get(); }
    static void showActive()
    {
        g().show();
        g().window()->activateWindow();
        QApplication::setActiveWindow(g().window());
        QCoreApplication::processEvents();
    }
    static QString focused()
    {
        for (Control* c : g().controls())
            if (c->hasFocus())
                return c->index() >= 0 ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
        return QString();
    }
    static QStringList tabRound(int presses, int key = Qt::Key_Tab)
    {
        QStringList seen;
        for (int i = 0; i < presses; ++i) {
            test::pressKey(g(), key, key == Qt::Key_Tab ? QStringLiteral("\t") : QString(),
                           key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << focused();
        }
        return seen;
    }
};

// Tab (and Shift+Tab) enter an option group at its chosen option: one arrow
// press there moves away from the choice, not onto it.
TEST_F(Rings, TabEntersAnOptionGroupAtItsChosenOption)
{
    showActive();
    // The chosen option differs each round, so the entry point follows the choice rather than the
    // lowest index.
    for (int chosen : {1, 2, 0}) {
        g().control<OptionControl>("Option2", chosen).setValue(1);
        const QString at = QStringLiteral("Option2(%1)").arg(chosen);
        ASSERT_EQ(g().control<OptionControl>("Option2", chosen).value(), 1);
        // List1 comes just before the group in design order, so one Tab lands inside the group.
        g().ctl("List1").setFocus();
        EXPECT_EQ(tabRound(1).join(','), at);
        // Back from the picture box after the group (no stop itself).
        g().ctl("PictureColore").setFocus();
        EXPECT_EQ(tabRound(1, Qt::Key_Backtab).join(','), at);
    }
}

// A picture box that no handler takes keys from is no stop (a click does
// not give it a keyboard action); one whose keys a handler takes is.
TEST_F(Rings, OnlyControlsWithAKeyboardActionAreStops)
{
    showActive();
    g().control<OptionControl>("Option2", 0).setValue(1);
    g().ctl("TabStrip1").setFocus();
    // From TabStrip1, PictureColore is passed over, and the fifth press comes round to TabStrip1
    // again.
    EXPECT_EQ(tabRound(5), (QStringList{"List1", "Option2(0)", "PictureTasti", "Text1", "TabStrip1"}));
    // Code may still give it the focus.
    g().ctl("PictureColore").setFocus();
    EXPECT_EQ(focused(), "PictureColore");
}

// Every kind of control that holds the focus shows the ring over all it
// draws, and only while it holds it.
TEST_F(Rings, EveryFocusedKindShowsTheRing)
{
    showActive();
    for (const char* name : {"TabStrip1", "List1", "Text1", "PictureTasti"}) {
        Control& c = g().ctl(QLatin1String(name));
        c.setFocus();
        // Lets the focus change settle before grabbing the widget's image.
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.widget()->hasFocus()) << name;
        const QImage with = c.widget()->grab().toImage();
        EXPECT_GE(blackFromTheLeft(with), kFocusMarkWidth) << name;
        g().ctl("Option2", 0).setFocus();
        QCoreApplication::processEvents();
        const QImage without = c.widget()->grab().toImage();
        // Unlike Mark, which needs zero, this check requires only fewer black columns than the
        // mark's width once focus has left.
        EXPECT_LT(blackFromTheLeft(without), kFocusMarkWidth) << name << " keeps a ring without the focus";
    }
}

} // namespace
