// The forms runtime: life cycle, controls of the design table, arrays,
// handlers, activation and modal windows, with two tiny example windows.
#include "platform/forms/Form.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextControls.h"
#include "platform/forms/TimerControl.h"
#include "platform/forms/Units.h"
#include "support/HandlerErrors.h"
#include "support/TestHooks.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// A small window in the style of the program's windows.
class FormEsempio : public FormOf<FormEsempio> {
public:
    // Handlers are registered by control name in the constructor, before any load. An array
    // handler takes the member's index, and key handlers take the key code by reference so they
    // can change it.
    FormEsempio() : FormOf("FormEsempio")
    {
        onClick("Command1", [this] { log << "Command1_Click"; });
        onClick("Label2", [this](int Index) { log << QStringLiteral("Label2_Click(%1)").arg(Index); });
        onClick("Option1", [this](int Index) { log << QStringLiteral("Option1_Click(%1)").arg(Index); });
        onClick("Check1", [this] { log << "Check1_Click"; });
        onClick("List1", [this] { log << "List1_Click"; });
        onClick("Combo1", [this] { log << "Combo1_Click"; });
        onChange("HScroll1", [this] { log << "HScroll1_Change"; });
        onChange("Text1", [this] { log << "Text1_Change"; });
        onTimer("Timer1", [this] { log << "Timer1_Timer"; });
        onClick("mnuLanguage", [this](int Index) { log << QStringLiteral("mnuLanguage_Click(%1)").arg(Index); });
        // KeyCode is logged as it arrived, then set to 0.
        onKeyUp("Picture1", [this](int& KeyCode, int) {
            log << QStringLiteral("Picture1_KeyUp(%1)").arg(KeyCode);
            KeyCode = 0;
        });
        // When upper is set, the typed character is swapped for its upper-case form before it
        // reaches the text box: "ab" becomes "AB".
        onKeyPress("Text1", [this](int& KeyAscii) {
            if (upper)
                KeyAscii = QChar(KeyAscii).toUpper().unicode();
        });
        onMouseMove("Command1", [this](int Button, int, double X, double Y) {
            log << QStringLiteral("Command1_MouseMove(%1,%2,%3)").arg(Button).arg(X).arg(Y);
        });
    }
    // Controls are listed in creation order and load keeps it: Label2(1) comes before Label2(0),
    // and the first load test expects that order, not index order. at() takes left, top, width and
    // height in twips.
    Design design() const override
    {
        return Design{
            button("Command1").caption("&Avvio").at(2520, 5040, 3015, 1215).font("Sans", 24, Bold).tag("@L,T"),
            label("Label2", 1).caption("19/03/2005").at(5760, 5520, 2415, 495).centred().transparentBack(),
            label("Label2", 0).caption("Zirvano").at(840, 360, 6255, 4095).foreColor(vbWindowText),
            frame("Frame1").caption("Tessere").at(120, 120, 4095, 1815).backColor(0xFFFFFF),
            option("Option1", 0).in("Frame1").caption("uno").at(120, 360, 1500, 375).value(1),
            option("Option1", 1).in("Frame1").caption("due").at(120, 840, 1500, 375),
            checkBox("Check1").caption("Attiva suoni").at(4400, 120, 2000, 375),
            listBox("List1").at(4400, 600, 2000, 900).list({"a", "b", "c"}),
            comboBox("Combo1").at(4400, 1600, 2000, 330).styleValue(2).list({"x", "y"}),
            hScroll("HScroll1").at(4400, 2000, 2000, 255).range(3, 30).value(4),
            textBox("Text1").at(4400, 2400, 2000, 330).textValue("Text1"),
            pictureBox("Picture1").at(0, 0, 255, 255).borderStyle(0),
            timer("Timer1").interval(50).disabled(),
            label("LabelDimensionaFont").caption("dimensiona font").font("Sans", 14.25).autoSize().hidden(),
            menu("mnuLanguages").caption("&Lingua"),
            menu("mnuLanguage", 0).caption("italiano").in("mnuLanguages"),
        }
            .client(8520, 6630)
            .caption("Esempio")
            .keyPreview();
    }
    // Handler calls in the order they ran; the window is one shared instance, so SetUp clears it.
    QStringList log;
    QStringList events;
    // Life-cycle counters, reset by SetUp for each test.
    int loads = 0, unloads = 0, activations = 0, resizes = 0;
    int kept = 0; // a field that must survive unload/load
    bool cancelUnload = false;
    bool upper = false;
    // Hooks run inside Form_Activate and Form_Load, so a test can act in the middle of an
    // activation or a load.
    std::function<void()> onActivate;
    std::function<void()> onLoad;

protected:
    // "Load" and "Loaded" bracket onLoad, so a test can tell whether something, such as a show
    // asked inside the handler, happened before the handler ended.
    void Form_Load() override
    {
        ++loads;
        events << "Load";
        if (onLoad)
            onLoad();
        events << "Loaded";
    }
    void Form_Activate() override
    {
        ++activations;
        events << "Activate";
        if (onActivate)
            onActivate();
    }
    void Form_Resize() override { ++resizes; }
    // Setting Cancel to 1 keeps the window loaded: unload() then returns false, and closing the
    // window is refused as well.
    void Form_Unload(int& Cancel) override
    {
        ++unloads;
        events << "Unload";
        if (cancelUnload)
            Cancel = 1;
    }
    void Form_KeyDown(int& KeyCode, int) override { log << QStringLiteral("Form_KeyDown(%1)").arg(KeyCode); }
};

// A dialog shown modally by the example window.
class FormDialogo : public FormOf<FormDialogo> {
public:
    FormDialogo() : FormOf("FormDialogo")
    {
        // Unloading from its own OK handler is what lets showModal return in the modal test.
        onClick("CommandOK", [this] { unload(); });
    }
    Design design() const override
    {
        return Design{button("CommandOK").caption("OK").at(100, 100, 1200, 400)}.client(3000, 2000);
    }
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

// FormEsempio is a single instance reached through get(), so its fields outlive each test. SetUp
// resets everything a test may set and fixes the screen at 1024x768, so geometry does not depend
// on the machine.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setScreenSizeOverride(QSize(1024, 768));
        f().log.clear();
        f().events.clear();
        f().loads = f().unloads = f().activations = f().resizes = 0;
        f().cancelUnload = false;
        f().upper = false;
        f().onActivate = nullptr;
        f().onLoad = nullptr;
    }
    void TearDown() override
    {
        // cancelUnload is cleared first, or unloadAll could be refused after a test that left it
        // set.
        f().cancelUnload = false;
        Forms::unloadAll();
        // An empty size, as the full-screen test also uses, goes back to the real screen.
        setScreenSizeOverride(QSize());
    }
    static FormEsempio& f() { return FormEsempio::get(); }
};

} // namespace

TEST_F(FormsTest, LoadBuildsControlsInCreationOrderAndUnloadKeepsFields)
{
    EXPECT_FALSE(f().isLoaded());
    f().kept = 42;
    f().load();
    ASSERT_TRUE(f().isLoaded());
    QStringList names;
    // Array members are written as name(index) so the order of members can be checked.
    for (Control* c : f().controls())
        names << (c->isArrayMember() ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name());
    EXPECT_EQ(names.join(' ').toStdString(),
              "Command1 Label2(1) Label2(0) Frame1 Option1(0) Option1(1) Check1 List1 Combo1 HScroll1 Text1 Picture1 "
              "Timer1 LabelDimensionaFont mnuLanguages mnuLanguage(0)");
    EXPECT_EQ(f().loads, 1);
    f().ctl("Command1").setCaption("changed");
    // unload() returns true when not cancelled; the controls are gone but plain fields such as
    // kept stay.
    EXPECT_TRUE(f().unload());
    EXPECT_EQ(f().unloads, 1);
    EXPECT_FALSE(f().isLoaded());
    EXPECT_EQ(f().find("Command1"), nullptr);
    EXPECT_EQ(f().kept, 42);
    // Loading again starts from the design.
    EXPECT_EQ(f().ctl("Command1").caption(), "&Avvio");
    EXPECT_EQ(f().loads, 2);
}

TEST_F(FormsTest, ControlsTakeTheirDesignValues)
{
    f().load();
    Control& cmd = f().ctl("Command1");
    EXPECT_EQ(cmd.left(), 2520);
    EXPECT_EQ(cmd.top(), 5040);
    EXPECT_EQ(cmd.width(), 3015);
    EXPECT_EQ(cmd.height(), 1215);
    EXPECT_EQ(cmd.tag(), "@L,T");
    EXPECT_TRUE(cmd.fontBold());
    EXPECT_EQ(cmd.fontSize(), 24);
    // Each edge is converted on its own and the size is the difference of rounded edges: right is
    // 2520+3015=5535 and bottom 5040+1215=6255 twips. So the width can differ by a pixel from
    // rounding 3015 alone.
    const double tpp = twipsPerPixel();
    EXPECT_EQ(cmd.widget()->geometry(), QRect(qRound(2520 / tpp), qRound(5040 / tpp), qRound(5535 / tpp) - qRound(2520 / tpp),
                                              qRound(6255 / tpp) - qRound(5040 / tpp)));
    EXPECT_EQ(static_cast<QPushButton*>(cmd.widget())->text(), "&Avvio");
    // A label shows its caption without the accelerator mark.
    f().ctl("Label2", 0).setCaption("&Gioca");
    EXPECT_EQ(static_cast<QLabel*>(f().ctl("Label2", 0).widget())->text(), "Gioca");
    // Controls inside a frame stand in the frame.
    EXPECT_EQ(f().ctl("Option1", 0).widget()->parentWidget(), f().ctl("Frame1").widget());
    EXPECT_EQ(f().ctl("Option1", 0).container(), &f().ctl("Frame1"));
    EXPECT_EQ(f().control<OptionControl>("Option1", 0).value(), 1);
    EXPECT_EQ(f().control<ScrollControl>("HScroll1").value(), 4);
    EXPECT_EQ(f().control<TextBoxControl>("Text1").text(), "Text1");
    EXPECT_FALSE(f().ctl("LabelDimensionaFont").visible());
    EXPECT_EQ(f().caption(), "Esempio");
    EXPECT_THROW(f().ctl("Nessuno"), std::out_of_range);
    // Label2 exists only as an array, so asking for it without an index is out of range.
    EXPECT_THROW(f().ctl("Label2"), std::out_of_range); // an array needs its index
}

TEST_F(FormsTest, ClickRunsTheHandlerWithTheIndexOfTheArrayMember)
{
    f().show();
    test::click(f().ctl("Command1"));
    test::click(f().ctl("Label2", 1));
    test::click(f().ctl("Label2", 0));
    EXPECT_EQ(f().log.join(',').toStdString(), "Command1_Click,Label2_Click(1),Label2_Click(0)");
}

TEST_F(FormsTest, DisabledControlTakesNoClick)
{
    f().show();
    f().ctl("Command1").setEnabled(false);
    test::click(f().ctl("Command1"));
    EXPECT_TRUE(f().log.isEmpty());
}

TEST_F(FormsTest, ValuesSetFromCodeRunHandlersOnlyOnRealChange)
{
    f().show();
    struct Case {
        const char* what;
        std::function<void()> same;
        std::function<void()> change;
        const char* handler;
    };
    const std::vector<Case> cases = {
        {"option", [] { f().control<OptionControl>("Option1", 0).setValue(1); },
         [] { f().control<OptionControl>("Option1", 1).setValue(1); }, "Option1_Click(1)"},
        {"check", [] { f().control<CheckControl>("Check1").setValue(0); },
         [] { f().control<CheckControl>("Check1").setValue(1); }, "Check1_Click"},
        {"list", [] { f().control<ListBoxControl>("List1").setListIndex(-1); },
         [] { f().control<ListBoxControl>("List1").setListIndex(2); }, "List1_Click"},
        {"combo", [] { f().control<ComboControl>("Combo1").setListIndex(-1); },
         [] { f().control<ComboControl>("Combo1").setListIndex(1); }, "Combo1_Click"},
        {"scroll", [] { f().control<ScrollControl>("HScroll1").setValue(4); },
         [] { f().control<ScrollControl>("HScroll1").setValue(9); }, "HScroll1_Change"},
        {"text", [] { f().control<TextBoxControl>("Text1").setText("Text1"); },
         [] { f().control<TextBoxControl>("Text1").setText("Mario"); }, "Text1_Change"},
    };
    // Each case sets a value equal to the current one (no handler), then a new one (exactly one
    // handler), then the new one again (no handler).
    for (const Case& c : cases) {
        f().log.clear();
        c.same();
        EXPECT_TRUE(f().log.isEmpty()) << c.what;
        c.change();
        EXPECT_EQ(f().log.join(',').toStdString(), c.handler) << c.what;
        f().log.clear();
        c.change(); // the same value again
        EXPECT_TRUE(f().log.isEmpty()) << c.what;
    }
    // Options of one container exclude each other.
    EXPECT_EQ(f().control<OptionControl>("Option1", 0).value(), 0);
    EXPECT_EQ(f().control<OptionControl>("Option1", 1).value(), 1);
    // A scroll bar keeps its value within its range.
    f().control<ScrollControl>("HScroll1").setValue(100);
    EXPECT_EQ(f().control<ScrollControl>("HScroll1").value(), 30);
}

TEST_F(FormsTest, ScrollBarBoundThatMovesTheValueRunsTheChangeHandler)
{
    f().show();
    ScrollControl& s = f().control<ScrollControl>("HScroll1"); // range 3 to 30, value 4
    f().log.clear();
    s.setMax(20); // the value stays inside: no handler
    EXPECT_TRUE(f().log.isEmpty());
    // Narrowing the range moves the value into it and runs Change once; a bound that leaves the
    // value inside, as max 20 did, runs nothing.
    s.setMin(6); // 4 moves up to 6
    EXPECT_EQ(s.value(), 6);
    EXPECT_EQ(f().log.join(',').toStdString(), "HScroll1_Change");
    f().log.clear();
    s.setMin(1);
    // With min 1 first, max 2 lowers the value from 6 to 2 without meeting a min above max.
    s.setMax(2); // 6 moves down to 2
    EXPECT_EQ(s.value(), 2);
    EXPECT_EQ(f().log.join(',').toStdString(), "HScroll1_Change");
}

TEST_F(FormsTest, UserClickOnOptionAndListRunsClick)
{
    f().show();
    test::click(f().ctl("Option1", 1));
    // The second argument picks item 1, "b", as a user click would.
    test::click(f().ctl("List1"), 1);
    EXPECT_EQ(f().log.join(',').toStdString(), "Option1_Click(1),List1_Click");
    EXPECT_EQ(f().control<ListBoxControl>("List1").listIndex(), 1);
    EXPECT_EQ(f().control<ListBoxControl>("List1").text(), "b");
}

TEST_F(FormsTest, MenuArrayMembersLoadAtRunTime)
{
    f().load();
    // A menu array member added at run time is visible at once and enumerated after the design
    // controls.
    Control& added = f().loadControl("mnuLanguage", 1);
    added.setCaption("english");
    EXPECT_TRUE(added.visible());
    EXPECT_TRUE(f().isArray("mnuLanguage"));
    EXPECT_EQ(f().members("mnuLanguage").size(), 2u);
    EXPECT_EQ(f().ctl("mnuLanguage", 1).caption(), "english");
    EXPECT_EQ(f().controls().back(), &added); // enumerated after the design controls
    test::click(added);
    EXPECT_EQ(f().log.join(',').toStdString(), "mnuLanguage_Click(1)");
    f().unloadControl("mnuLanguage", 1);
    EXPECT_EQ(f().find("mnuLanguage", 1), nullptr);
    // Loading an index already present throws invalid_argument; a control that is not an array
    // throws out_of_range.
    EXPECT_THROW(f().loadControl("mnuLanguage", 0), std::invalid_argument);
    EXPECT_THROW(f().loadControl("Command1", 1), std::out_of_range);
}

TEST_F(FormsTest, LoadedControlArrayMemberCopiesTheFirstAndStartsHidden)
{
    f().load();
    // A new member copies member 0, the lowest index, not Label2(1) built first, and starts
    // hidden.
    Control& l = f().loadControl("Label2", 2);
    EXPECT_FALSE(l.visible());
    EXPECT_EQ(l.caption(), "Zirvano"); // member 0 is the lowest
    EXPECT_EQ(l.left(), 840);
    l.setVisible(true);
    test::click(l);
    EXPECT_EQ(f().log.join(',').toStdString(), "Label2_Click(2)");
}

TEST_F(FormsTest, TimerTicksOnlyWhenEnabledWithAnInterval)
{
    f().load();
    TimerControl& t = f().control<TimerControl>("Timer1");
    // test::tick tells whether the timer fired: disabled gives no tick, enabled gives one, and
    // interval 0 stops it again, so exactly one line is logged.
    EXPECT_FALSE(test::tick(t));
    t.setEnabled(true);
    EXPECT_TRUE(test::tick(t));
    t.setInterval(0);
    EXPECT_FALSE(test::tick(t));
    EXPECT_EQ(f().log.join(',').toStdString(), "Timer1_Timer");
    // A timer has no position on the window.
    EXPECT_FALSE(t.hasPosition());
}

TEST_F(FormsTest, ShowActivatesOnceAndUnloadForgetsTheActiveWindow)
{
    f().show();
    EXPECT_EQ(Form::activeForm(), &f());
    EXPECT_EQ(f().activations, 1);
    // Showing or activating the window that is already active runs no second Form_Activate.
    f().show(); // already active: no second activation
    f().activate();
    EXPECT_EQ(f().activations, 1);
    EXPECT_EQ(f().events.join(',').toStdString(), "Load,Loaded,Activate");
    f().unload();
    // Unloading the active window leaves no active window.
    EXPECT_EQ(Form::activeForm(), nullptr);
}

TEST_F(FormsTest, ModalWindowReactivatesItsOwnerBeforeReturning)
{
    FormDialogo& d = FormDialogo::get();
    f().show();
    ASSERT_EQ(f().activations, 1);
    bool ownerActivatedBeforeReturn = false;
    f().onActivate = [&] { ownerActivatedBeforeReturn = true; };
    // The callback runs while d is shown modally, inside showModal; its OK click unloads d, and
    // then showModal returns.
    test::whenModal(d, [&] {
        EXPECT_EQ(Form::activeForm(), &d);
        EXPECT_TRUE(d.isModal());
        test::click(d.ctl("CommandOK"));
    });
    d.showModal();
    // The owner was activated again before showModal returned, taking its count from 1 to 2, so
    // code after the call finds it active.
    EXPECT_TRUE(ownerActivatedBeforeReturn);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(d.activations, 1);
    EXPECT_EQ(f().activations, 2);
    EXPECT_EQ(Form::activeForm(), &f());
}

// While shown modally a window is a dialog of the window that was active,
// which the window system then keeps it in front of; once hidden it is a
// window of its own again, with the same frame buttons.
TEST_F(FormsTest, ModalWindowStandsOverTheActiveWindowWhileShown)
{
    FormDialogo& d = FormDialogo::get();
    f().show();
    d.load();
    // The flags before the modal show, compared after it to check they come back unchanged.
    const Qt::WindowFlags own = d.window()->windowFlags();
    ASSERT_EQ(own & Qt::WindowType_Mask, Qt::Window);
    QWindow* ownerWindow = f().window()->windowHandle();
    ASSERT_NE(ownerWindow, nullptr);
    bool seen = false;
    test::whenModal(d, [&] {
        seen = true;
        const QWindow* shown = d.window()->windowHandle();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->type(), Qt::Dialog);
        EXPECT_EQ(shown->transientParent(), ownerWindow);
        const Qt::WindowFlags buttons =
            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        EXPECT_EQ(shown->flags() & buttons, buttons);
        // Hiding also ends the modal show, but leaves the window loaded, as the assert after
        // showModal checks.
        d.hide();
    });
    d.showModal();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(d.isLoaded());
    EXPECT_EQ(d.window()->windowFlags(), own);
    // After hiding there may be no native window, so its transient parent is checked only when
    // there is one.
    if (const QWindow* after = d.window()->windowHandle()) {
        EXPECT_EQ(after->transientParent(), nullptr);
    }
    d.unload();
}

TEST_F(FormsTest, UnloadCanBeCancelled)
{
    f().show();
    f().cancelUnload = true;
    EXPECT_FALSE(f().unload());
    EXPECT_TRUE(f().isLoaded());
    // Closing the window goes through Form_Unload too, so the cancel holds; once cleared, the
    // close unloads.
    test::closeWindow(f());
    EXPECT_TRUE(f().isLoaded());
    f().cancelUnload = false;
    test::closeWindow(f());
    EXPECT_FALSE(f().isLoaded());
}

TEST_F(FormsTest, RegistryFindsWindowsByClassName)
{
    // The factory maps a class name to its window; lookups then ignore case.
    Forms::registerFactory(QStringLiteral("FormEsempio"), []() -> Form& { return FormEsempio::get(); });
    EXPECT_EQ(Forms::byName("FormEsempio"), &f());
    EXPECT_EQ(Forms::byName("formesempio"), &f());
    EXPECT_TRUE(Forms::has(QStringLiteral("FORMESEMPIO")));
    EXPECT_FALSE(Forms::has(QStringLiteral("FormInesistente")));
    // A name no window has is a fault of the program, counted.
    const int prima = Dispatch::caughtErrors();
    // An unknown name gives null and, as a caught error, is counted once and written with the name
    // on standard error.
    test::expectCaughtHandlerErrors(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Forms::byName("FormInesistente"), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Dispatch::caughtErrors(), prima + 1);
    EXPECT_NE(err.find("FormInesistente"), std::string::npos) << err;
}

TEST_F(FormsTest, OuterAndInnerSizesInTwips)
{
    f().show();
    // move() takes left, top, width and height in twips.
    f().move(1920, 1440, 11520, 8640);
    EXPECT_DOUBLE_EQ(f().left(), 1920);
    EXPECT_DOUBLE_EQ(f().top(), 1440);
    EXPECT_DOUBLE_EQ(f().width(), 11520);
    EXPECT_DOUBLE_EQ(f().height(), 8640);
    // The inner width is the outer one less the window frame.
    EXPECT_LE(f().scaleWidth(), 11520);
    EXPECT_GT(f().scaleWidth(), 11520 - 300);
    // The menu bar takes its height from the inner area.
    EXPECT_GT(f().scaleHeight(), 0);
    EXPECT_LT(f().scaleHeight(), 8640);
    const int before = f().resizes;
    // Changing the size runs Form_Resize at least once.
    f().setWidth(9000);
    EXPECT_GT(f().resizes, before);
    EXPECT_DOUBLE_EQ(f().width(), 9000);
}

TEST_F(FormsTest, KeyPreviewGivesTheWindowTheKeyFirst)
{
    f().show();
    test::pressKey(f().ctl("Picture1"), Qt::Key_Space, " ");
    // With keyPreview set, the window's KeyDown is logged before the control's KeyUp; Space gives
    // 32 and the Right arrow 39.
    EXPECT_EQ(f().log.join(',').toStdString(), "Form_KeyDown(32),Picture1_KeyUp(32)");
    f().log.clear();
    test::pressKey(f().ctl("Picture1"), Qt::Key_Right);
    EXPECT_EQ(f().log.join(',').toStdString(), "Form_KeyDown(39),Picture1_KeyUp(39)");
}

TEST_F(FormsTest, KeyPressHandlerCanReplaceTheTypedCharacter)
{
    f().show();
    TextBoxControl& t = f().control<TextBoxControl>("Text1");
    t.setText("");
    f().upper = true;
    test::typeText(t, "ab");
    EXPECT_EQ(t.text(), "AB");
    f().upper = false;
    test::typeText(t, "c");
    // Text typed while upper is off keeps its case and is added after the earlier text.
    EXPECT_EQ(t.text(), "ABc");
}

TEST_F(FormsTest, AutoSizeLabelFollowsCaptionAndFont)
{
    f().load();
    Control& m = f().ctl("LabelDimensionaFont");
    const double w1 = m.width(), h1 = m.height();
    EXPECT_GT(w1, 0);
    // An auto-size label grows in both directions when its font grows, and in width when its
    // caption grows.
    m.setFontSize(28.5);
    EXPECT_GT(m.width(), w1);
    EXPECT_GT(m.height(), h1);
    const double w2 = m.width();
    m.setCaption("dimensiona font dimensiona font");
    EXPECT_GT(m.width(), w2);
}

TEST_F(FormsTest, MouseMoveReportsTwips)
{
    f().show();
    test::mouseMove(f().ctl("Command1"), 150, 300);
    // The coordinates come through as given in twips, relative to the control.
    EXPECT_EQ(f().log.join(',').toStdString(), "Command1_MouseMove(0,150,300)");
}

// The families a design names, read ahead at the start: each once (a family
// named again in another case is the same family), the window's first, then
// in the order of the controls; controls without a font add nothing.
TEST(DesignFonts, FamiliesNamedOnceInOrderOfMention)
{
    struct Case {
        const char* what;
        Design design;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"no fonts at all", Design{label("L1"), button("B1")}, {}},
        {"controls only, repeated",
         Design{button("B1").font("Comic Sans MS", 24, Bold), label("L1", 0).font("Arial", 10),
                label("L1", 1).font("Comic Sans MS", 15.75, Bold), label("L2")},
         {"Comic Sans MS", "Arial"}},
        {"window first, same family in another case",
         Design{label("L1").font("arial", 12), label("L2").font("Velto1", 20)}.font("Arial", 8),
         {"Arial", "Velto1"}},
        {"an empty name is no family", Design{label("L1").font("", 12)}, {}},
    };
    // Each design's families are compared as a list, so both order and duplicates count.
    for (const Case& c : cases)
        EXPECT_EQ(fontFamilies(c.design), c.expected) << c.what;
}

// A window given the whole screen asks to be full screen, so that no desktop
// panel covers it; given less again, it leaves that state.
// A load handler that lets events through (the translation of a window
// does) may meet a second ask to show the window, as a second click on what
// opens it: the window is shown and activated once, when its load handler is
// done, whether the first ask was a show or a plain load.
TEST_F(FormsTest, AShowAskedWhileTheLoadHandlerRunsWaitsForTheHandler)
{
    for (const bool outerShow : {true, false}) {
        SCOPED_TRACE(outerShow ? "show, then show inside the load" : "load, then show inside the load");
        // Each round starts unloaded, so the first ask really loads the window.
        Forms::unloadAll();
        f().events.clear();
        f().activations = 0;
        bool shownInside = true;
        f().onLoad = [&] {
            f().show();
            shownInside = f().isShown();
        };
        if (outerShow)
            f().show();
        else
            f().load();
        f().onLoad = nullptr;
        // The show asked inside the load did not show the window then; it was shown and activated
        // once after Loaded.
        EXPECT_FALSE(shownInside);
        EXPECT_TRUE(f().isShown());
        EXPECT_EQ(f().activations, 1);
        EXPECT_EQ(f().events.join(',').toStdString(), "Load,Loaded,Activate");
    }
}

// A window opened in place of another: the one left is off the screen by
// the time the new one's activation runs, and the window system activating
// it meanwhile (its late focus) does not take the activation back.
TEST_F(FormsTest, AWindowShownInPlaceOfAnotherHidesItBeforeItsActivation)
{
    FormDialogo& leaving = FormDialogo::get();
    leaving.show();
    ASSERT_TRUE(leaving.isShown());
    const int leavingActivations = leaving.activations;
    bool leavingShownAtActivation = true;
    f().onActivate = [&] {
        leavingShownAtActivation = leaving.isShown();
        // A late activation sent to the leaving window, as the window system might send, must not
        // activate it again: its count stays.
        QEvent late(QEvent::WindowActivate);
        QCoreApplication::sendEvent(leaving.window(), &late);
    };
    f().showInPlaceOf(leaving);
    EXPECT_TRUE(f().isShown());
    EXPECT_FALSE(leavingShownAtActivation);
    EXPECT_FALSE(leaving.isShown());
    EXPECT_EQ(leaving.activations, leavingActivations);
    EXPECT_EQ(Form::activeForm(), &f());
    f().onActivate = nullptr;
    leaving.unload();
}

// A window that goes away during its own activation, with nothing shown in
// its place, brings back the window it replaced.
TEST_F(FormsTest, AWindowGoneDuringItsActivationBringsBackTheOneItReplaced)
{
    FormDialogo& leaving = FormDialogo::get();
    leaving.show();
    ASSERT_TRUE(leaving.isShown());
    // Unloading itself during its activation, with nothing shown in its place, must bring back the
    // window it replaced.
    f().onActivate = [&] { f().unload(); };
    f().showInPlaceOf(leaving);
    f().onActivate = nullptr;
    EXPECT_FALSE(f().isLoaded());
    EXPECT_TRUE(leaving.isShown());
    leaving.unload();
}

TEST_F(FormsTest, AWindowGivenTheWholeScreenAsksToBeFullScreenAndLeavesItWhenGivenLess)
{
    // The real screen is used, since full screen depends on the size the window system reports.
    setScreenSizeOverride(QSize());
    f().show();
    ASSERT_NE(f().window(), nullptr);
    const QSize screen = screenPixels();
    // Giving exactly the screen's size in twips asks for full screen; half of each side leaves it.
    f().move(0, 0, toTwips(screen.width()), toTwips(screen.height()));
    EXPECT_TRUE(f().window()->windowState() & Qt::WindowFullScreen);
    f().move(0, 0, toTwips(screen.width() / 2), toTwips(screen.height() / 2));
    EXPECT_FALSE(f().window()->windowState() & Qt::WindowFullScreen);
    // Set one side at a time, the size reaches the whole screen only with the last setter, and
    // full screen is asked for again.
    f().setTop(0);
    f().setLeft(0);
    f().setHeight(toTwips(screen.height()));
    f().setWidth(toTwips(screen.width()));
    EXPECT_TRUE(f().window()->windowState() & Qt::WindowFullScreen);
}
