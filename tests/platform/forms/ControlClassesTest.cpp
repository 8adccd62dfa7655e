// Each kind of control is a class of its own: the table of kind traits
// matches what the controls built from it do, a property used on a kind
// that lacks it is reported as a programming error, and a timer's tick is
// never re-entered while its handler waits.
#include "platform/forms/BarControls.h"
#include "platform/forms/ButtonControls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/ListViewControls.h"
#include "platform/forms/MenuControl.h"
#include "platform/forms/RangeControls.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextControls.h"
#include "platform/forms/TimerControl.h"
#include "support/HandlerErrors.h"
#include "support/TestHooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <stdexcept>

using namespace zv;

namespace {

// One control of every kind, in the order of the kinds.
class FormOgniTipo : public Form {
public:
    FormOgniTipo() : Form("FormOgniTipo") {}
    Design design() const override
    {
        return Design{
            label("Label1").at(0, 0, 500, 300),
            button("Command1").at(0, 400, 500, 300),
            image("Image1").at(0, 800, 500, 300),
            pictureBox("Picture1").at(0, 1200, 500, 300),
            frame("Frame1").at(0, 1600, 500, 300),
            option("Option1").at(0, 2000, 500, 300),
            checkBox("Check1").at(0, 2400, 500, 300),
            textBox("Text1").at(0, 2800, 500, 300),
            listBox("List1").at(0, 3200, 500, 300),
            comboBox("Combo1").at(0, 3600, 500, 300),
            hScroll("HScroll1").at(0, 4000, 500, 300),
            timer("Timer1").interval(1000),
            shapeControl("Shape1").at(600, 0, 500, 300),
            tabStrip("TabStrip1").at(600, 400, 500, 300),
            statusBar("StatusBar1").at(600, 800, 500, 300),
            listView("ListView1").at(600, 1200, 500, 300),
            imageList("ImageList1"),
            progressBar("ProgressBar1").at(600, 1600, 500, 300),
            driveList("Drive1").at(600, 2000, 500, 300),
            dirList("Dir1").at(600, 2400, 500, 300),
            fileList("File1").at(600, 2800, 500, 300),
            menu("mnuFile").caption("&File"),
            animation("TMaxAni1").at(600, 3200, 500, 300),
            flashMovie("ShockwaveFlash1").at(600, 3600, 500, 300),
        }
            .client(2000, 5000);
    }
};

class ControlClassesTest : public ::testing::Test {
protected:
    void SetUp() override { form.show(); }
    void TearDown() override { form.unload(); }
    FormOgniTipo form;
};

} // namespace

TEST_F(ControlClassesTest, TheTraitsTableDescribesEveryKindAsItsControlsBehave)
{
    struct Case {
        const char* name;
        Kind kind;
        const char* traitName;
    };
    const std::vector<Case> cases = {
        {"Label1", Kind::Label, "Label"},
        {"Command1", Kind::Button, "Button"},
        {"Image1", Kind::Image, "Image"},
        {"Picture1", Kind::PictureBox, "PictureBox"},
        {"Frame1", Kind::Frame, "Frame"},
        {"Option1", Kind::Option, "Option"},
        {"Check1", Kind::Check, "Check"},
        {"Text1", Kind::TextBox, "TextBox"},
        {"List1", Kind::ListBox, "ListBox"},
        {"Combo1", Kind::ComboBox, "ComboBox"},
        {"HScroll1", Kind::HScroll, "HScroll"},
        {"Timer1", Kind::Timer, "Timer"},
        {"Shape1", Kind::Shape, "Shape"},
        {"TabStrip1", Kind::TabStrip, "TabStrip"},
        {"StatusBar1", Kind::StatusBar, "StatusBar"},
        {"ListView1", Kind::ListView, "ListView"},
        {"ImageList1", Kind::ImageList, "ImageList"},
        {"ProgressBar1", Kind::ProgressBar, "ProgressBar"},
        {"Drive1", Kind::DriveList, "DriveList"},
        {"Dir1", Kind::DirList, "DirList"},
        {"File1", Kind::FileList, "FileList"},
        {"mnuFile", Kind::Menu, "Menu"},
        {"TMaxAni1", Kind::TMaxAni, "TMaxAni"},
        {"ShockwaveFlash1", Kind::ShockwaveFlash, "ShockwaveFlash"},
    };
    ASSERT_EQ(int(cases.size()), kindCount);
    for (const Case& c : cases) {
        const Control& ctl = form.ctl(c.name);
        EXPECT_EQ(ctl.kind(), c.kind) << c.name;
        // The probe reports the kind by the table's name: a row out of place
        // names another kind.
        EXPECT_STREQ(ctl.traits().name, c.traitName) << c.name;
        // A control with a place is one with a widget on the window.
        EXPECT_EQ(ctl.hasPosition(), ctl.widget() != nullptr) << c.name;
        // Text and list boxes take the window's colours, the rest the
        // button face's.
        EXPECT_EQ(ctl.backColor(), normaliseColorRef(ctl.traits().paintsWindow ? vbWindowBackground : vbButtonFace)) << c.name;
        EXPECT_EQ(ctl.borderStyle(), ctl.traits().hasBorder ? 1 : 0) << c.name;
    }
}

TEST_F(ControlClassesTest, LightweightControlsLieBeneathTheOthers)
{
    // Every lightweight control of the window lies under every other one:
    // their widgets come first among the client's children.
    const QObjectList children = form.ctl("Label1").widget()->parentWidget()->children();
    bool heavySeen = false;
    for (QObject* o : children) {
        auto* c = qobject_cast<Control*>(o->property("zvControl").value<QObject*>());
        if (!c || !c->widget())
            continue;
        if (c->isLightweight())
            EXPECT_FALSE(heavySeen) << c->name().toStdString() << " lies over a control that is not lightweight";
        else
            heavySeen = true;
    }
    EXPECT_TRUE(heavySeen);
}

// The properties of timers and shapes are their classes' alone: the
// compiler refuses them on a control of another kind or of no known kind.
template <class T>
concept TakesInterval = requires(T& c)
{
    c.setInterval(5);
};
template <class T>
concept TakesBorderColor = requires(T& c)
{
    c.setBorderColor(255);
};
static_assert(TakesInterval<TimerControl> && !TakesInterval<Control> && !TakesInterval<ShapeControl>);
static_assert(TakesBorderColor<ShapeControl> && !TakesBorderColor<Control> && !TakesBorderColor<TimerControl>);

// So are those of tab strips, status bars, image lists, list views, drive,
// folder and file lists, menu items, animated pictures and Flash movies.
template <class T>
concept TakesTabCaption = requires(T& c)
{
    c.setTabCaption(1, QString());
};
template <class T>
concept TakesPanelText = requires(T& c)
{
    c.setPanelText(1, QString());
};
template <class T>
concept TakesImageListAdd = requires(T& c)
{
    c.imageListAdd(QString(), QString());
};
template <class T>
concept TakesListViewAdd = requires(T& c)
{
    c.listViewAdd(QString(), QString());
};
template <class T>
concept TakesPath = requires(T& c)
{
    c.setPath(QString());
};
template <class T>
concept TakesPattern = requires(T& c)
{
    c.setPattern(QString());
};
template <class T>
concept TakesChecked = requires(T& c)
{
    c.setChecked(true);
};
template <class T>
concept TakesFileAnimazione = requires(T& c)
{
    c.setFileAnimazione(QString());
};
template <class T>
concept TakesMovie = requires(T& c)
{
    c.setMovie(QString());
    c.play();
};
static_assert(TakesTabCaption<TabStripControl> && !TakesTabCaption<Control> && !TakesTabCaption<StatusBarControl>);
static_assert(TakesPanelText<StatusBarControl> && !TakesPanelText<Control> && !TakesPanelText<TabStripControl>);
static_assert(TakesImageListAdd<ImageListControl> && !TakesImageListAdd<Control> && !TakesImageListAdd<ListViewControl>);
static_assert(TakesListViewAdd<ListViewControl> && !TakesListViewAdd<Control> && !TakesListViewAdd<ListBoxControl>);
static_assert(TakesPath<DirListControl> && TakesPath<FileListControl> && TakesPath<DriveListControl>);
static_assert(!TakesPath<Control> && !TakesPath<ListBoxControl> && !TakesPath<ComboControl>);
static_assert(TakesPattern<FileListControl> && !TakesPattern<Control> && !TakesPattern<DirListControl>);
static_assert(TakesChecked<MenuControl> && !TakesChecked<Control> && !TakesChecked<CheckControl>);
// A menu item's entry and menu are its own: the window's build reaches them
// through the item's class.
template <class T>
concept HasMenuEntry = requires(T& c)
{
    {
        c.action()
        } -> std::same_as<QAction*>;
    {
        c.subMenu()
        } -> std::same_as<QMenu*>;
    c.buildMenu(nullptr, nullptr, false);
};
static_assert(HasMenuEntry<MenuControl> && !HasMenuEntry<Control> && !HasMenuEntry<ButtonControl>);
static_assert(TakesFileAnimazione<AnimationControl> && !TakesFileAnimazione<Control> && !TakesFileAnimazione<FlashControl>);
static_assert(TakesMovie<FlashControl> && !TakesMovie<Control> && !TakesMovie<AnimationControl>);

// So are Value, the range and its steps: options, check boxes, scroll and
// progress bars have a Value (and answer it as HasValue to code that meets
// any kind), scroll and progress bars a range, scroll bars steps.
template <class T>
concept TakesValue = requires(T& c)
{
    c.setValue(1);
};
template <class T>
concept TakesRange = requires(T& c)
{
    c.setMin(0);
    c.setMax(9);
};
template <class T>
concept TakesSmallChange = requires(T& c)
{
    c.setSmallChange(2);
};
static_assert(TakesValue<OptionControl> && TakesValue<CheckControl> && TakesValue<ScrollControl> && TakesValue<ProgressControl>);
static_assert(!TakesValue<Control> && !TakesValue<LabelControl> && !TakesValue<MenuControl>);
static_assert(TakesRange<ScrollControl> && TakesRange<ProgressControl> && !TakesRange<Control> && !TakesRange<OptionControl>);
static_assert(TakesSmallChange<ScrollControl> && !TakesSmallChange<Control> && !TakesSmallChange<ProgressControl>);

TEST_F(ControlClassesTest, TheKindsWithAValueAnswerItToCodeThatMeetsAnyKind)
{
    // The probe reports the Value of what it meets through HasValue.
    for (const char* name : {"Option1", "Check1", "HScroll1", "ProgressBar1"}) {
        auto* v = dynamic_cast<HasValue*>(&form.ctl(name));
        ASSERT_NE(v, nullptr) << name;
        v->setValue(1);
        EXPECT_EQ(v->value(), 1) << name;
    }
    for (const char* name : {"Label1", "Text1", "mnuFile", "Timer1"})
        EXPECT_EQ(dynamic_cast<HasValue*>(&form.ctl(name)), nullptr) << name;
}

// So is Text: text boxes and combos have one (and answer it as HasText to
// code that meets any kind); a list gives its chosen entry, read only.
template <class T>
concept TakesText = requires(T& c)
{
    c.setText(QString());
};
template <class T>
concept ReadsText = requires(const T& c)
{
    {
        c.text()
        } -> std::same_as<QString>;
};
static_assert(TakesText<TextBoxControl> && TakesText<ComboControl> && TakesText<DriveListControl> && TakesText<HasText>);
static_assert(!TakesText<Control> && !TakesText<LabelControl> && !TakesText<ListBoxControl> && !TakesText<FileListControl>);
static_assert(ReadsText<ListBoxControl> && ReadsText<FileListControl> && ReadsText<DirListControl>);
static_assert(!ReadsText<Control> && !ReadsText<LabelControl> && !ReadsText<ButtonControl> && !ReadsText<MenuControl>);

// So are the entries of lists: list boxes, combos, file and folder lists
// and list views have them (and answer them as HasList to code that meets
// any kind).
template <class T>
concept TakesEntries = requires(T& c)
{
    c.addItem(QString());
    c.removeItem(0);
    c.setListIndex(0);
    {
        c.listCount()
        } -> std::same_as<int>;
    {
        c.list(0)
        } -> std::same_as<QString>;
};
template <class T>
concept LosesEntries = requires(T& c)
{
    c.clear();
};
static_assert(TakesEntries<ListBoxControl> && TakesEntries<ComboControl> && TakesEntries<FileListControl>);
static_assert(TakesEntries<DirListControl> && TakesEntries<DriveListControl> && TakesEntries<ListViewControl>);
static_assert(TakesEntries<HasList> && !TakesEntries<Control> && !TakesEntries<TextBoxControl> && !TakesEntries<HasText>);
static_assert(!TakesEntries<LabelControl> && !TakesEntries<TabStripControl> && !TakesEntries<MenuControl>);
// A text box loses its text, a list its entries; other kinds have no Clear.
static_assert(LosesEntries<TextBoxControl> && LosesEntries<ListBoxControl> && LosesEntries<ComboControl>);
static_assert(!LosesEntries<Control> && !LosesEntries<LabelControl> && !LosesEntries<ShapeControl>);

TEST_F(ControlClassesTest, TheKindsWithEntriesAnswerThemToCodeThatMeetsAnyKind)
{
    // The probe reports the entries of list boxes and combos through
    // HasList.
    for (const char* name : {"List1", "Combo1", "File1", "Dir1", "Drive1", "ListView1"})
        EXPECT_NE(dynamic_cast<HasList*>(&form.ctl(name)), nullptr) << name;
    for (const char* name : {"List1", "Combo1"}) {
        auto* l = dynamic_cast<HasList*>(&form.ctl(name));
        ASSERT_NE(l, nullptr) << name;
        l->clear();
        l->addItem("b");
        l->addItem("a", 0);
        ASSERT_EQ(l->listCount(), 2) << name;
        EXPECT_EQ(l->list(0), "a") << name;
        EXPECT_EQ(l->list(1), "b") << name;
        l->setListIndex(1);
        EXPECT_EQ(l->listIndex(), 1) << name;
        l->removeItem(0);
        EXPECT_EQ(l->listCount(), 1) << name;
        EXPECT_EQ(l->list(0), "b") << name;
        l->clear();
        EXPECT_EQ(l->listCount(), 0) << name;
        EXPECT_EQ(l->listIndex(), -1) << name;
    }
    for (const char* name : {"Label1", "Text1", "Command1", "TabStrip1", "mnuFile", "Timer1", "ImageList1"})
        EXPECT_EQ(dynamic_cast<HasList*>(&form.ctl(name)), nullptr) << name;
}

TEST_F(ControlClassesTest, TheKindsWithATextAnswerItToCodeThatMeetsAnyKind)
{
    // The probe reports what a text box shows through HasText.
    for (const char* name : {"Text1", "Combo1"}) {
        auto* t = dynamic_cast<HasText*>(&form.ctl(name));
        ASSERT_NE(t, nullptr) << name;
        t->setText("abc");
        EXPECT_EQ(t->text(), "abc") << name;
    }
    for (const char* name : {"Label1", "List1", "File1", "Command1", "mnuFile", "Timer1"})
        EXPECT_EQ(dynamic_cast<HasText*>(&form.ctl(name)), nullptr) << name;
}

// Code that names a control only at run time reaches a kind's properties
// through control<T>, which refuses a control of another kind before any
// property is used: the error names the window and the control, and in a
// handler it is reported as a caught error.
TEST_F(ControlClassesTest, AControlNamedAtRunTimeIsReachedOnlyAsItsOwnKind)
{
    struct Case {
        const char* control;
        std::function<void(Form&, const char*)> use;
    };
    const std::vector<Case> cases = {
        {"Label1", [](Form& f, const char* n) { (void)f.control<HasText>(n).text(); }},
        {"List1", [](Form& f, const char* n) { f.control<HasText>(n).setText("x"); }},
        {"Timer1", [](Form& f, const char* n) { (void)f.control<TextBoxControl>(n).text(); }},
        {"Combo1", [](Form& f, const char* n) { f.control<TextBoxControl>(n).clear(); }},
        {"Command1", [](Form& f, const char* n) { (void)f.control<HasList>(n).listIndex(); }},
        {"Text1", [](Form& f, const char* n) { f.control<HasList>(n).addItem("x"); }},
        {"Image1", [](Form& f, const char* n) { f.control<HasList>(n).removeItem(0); }},
        {"Shape1", [](Form& f, const char* n) { f.control<HasList>(n).clear(); }},
        {"HScroll1", [](Form& f, const char* n) { (void)f.control<HasList>(n).listCount(); }},
        {"mnuFile", [](Form& f, const char* n) { f.control<ListBoxControl>(n).setListIndex(0); }},
        {"ProgressBar1", [](Form& f, const char* n) { (void)f.control<HasList>(n).list(0); }},
        {"Drive1", [](Form& f, const char* n) { (void)f.control<ListBoxControl>(n).listCount(); }},
        {"Option1", [](Form& f, const char* n) { f.control<CheckControl>(n).setValue(1); }},
    };
    for (const Case& c : cases) {
        const std::string expected = std::string("FormOgniTipo: ") + c.control + " is another kind of control";
        try {
            c.use(form, c.control);
            ADD_FAILURE() << c.control << " was taken as another kind";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), expected);
        }
        const int before = Dispatch::caughtErrors();
        test::expectCaughtHandlerErrors(1);
        testing::internal::CaptureStderr();
        Dispatch::run("FormOgniTipo", "Command1_Click", [&] { c.use(form, c.control); });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Dispatch::caughtErrors(), before + 1) << c.control;
        EXPECT_NE(err.find("zirvano: caught error in FormOgniTipo.Command1_Click: std::invalid_argument: " + expected + "\n"),
                  std::string::npos)
            << err;
    }
    // The kinds that have them take the same properties without a word.
    const int before = Dispatch::caughtErrors();
    form.control<HasText>("Text1").setText("x");
    form.control<ComboControl>("Combo1").setText("y");
    EXPECT_EQ(form.control<HasText>("Combo1").text(), "y");
    EXPECT_EQ(form.control<TextBoxControl>("Text1").text(), "x");
    form.control<HasList>("Combo1").addItem("z");
    EXPECT_EQ(form.control<ComboControl>("Combo1").list(0), "z");
    form.control<OptionControl>("Option1").setValue(1);
    form.control<TimerControl>("Timer1").setInterval(5);
    form.control<ScrollControl>("HScroll1").setSmallChange(2);
    form.control<MenuControl>("mnuFile").setChecked(true);
    form.control<ShapeControl>("Shape1").setBorderColor(255);
    EXPECT_EQ(Dispatch::caughtErrors(), before);
}

namespace {

// A timer whose handler changes its Interval and then waits in a nested
// event loop, as a modal window or a wait does, while its timer goes on
// ticking.
class FormAttesa : public Form {
public:
    FormAttesa() : Form("FormAttesa")
    {
        onTimer("Timer1", [this] { Timer1_Timer(); });
    }
    Design design() const override { return Design{timer("Timer1").interval(1)}.client(1000, 1000); }

    void Timer1_Timer()
    {
        ++entries;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (entries == 1) {
            // A new Interval starts the timer again, and Qt delivers the
            // ticks of the restarted timer inside the wait below. Wait until
            // it has ticked three times (a deadline keeps a broken timer from
            // hanging the test).
            control<TimerControl>("Timer1").setInterval(1);
            auto* t = ctl("Timer1").findChild<QTimer*>();
            int ticks = 0;
            QEventLoop wait;
            QObject::connect(t, &QTimer::timeout, &wait, [&] {
                if (++ticks >= 3)
                    wait.quit();
            });
            QTimer::singleShot(10000, &wait, &QEventLoop::quit);
            wait.exec();
            ticksWhileWaiting = ticks;
        }
        --depth;
    }

    int entries = 0, depth = 0, maxDepth = 0, ticksWhileWaiting = 0;
};

} // namespace

TEST(TimerControl, ATickIsNotReenteredWhileItsHandlerWaits)
{
    FormAttesa form;
    form.show();
    QElapsedTimer clock;
    clock.start();
    while (form.entries < 2 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(form.ticksWhileWaiting, 3);
    // The ticks that came while the handler waited ran nothing...
    EXPECT_EQ(form.maxDepth, 1);
    // ...and once it has returned, the timer's handler runs again.
    EXPECT_GE(form.entries, 2);
    form.unload();
}
