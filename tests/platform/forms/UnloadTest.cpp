// A window being unloaded runs none of its handlers and is not loaded again
// from inside its own unload; its window and controls go with deleteLater,
// cut off from the form first, and never while a handler still runs.
#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/MenuControl.h"
#include "support/TestHooks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace zv;

namespace {

// The menu's shape: a button that has the focus, then a list box whose
// entries are picked by its Click, and a language menu that the load
// handler fills (loading it twice fails).
class FormPartenza : public FormOf<FormPartenza> {
public:
    // Every handler only appends its name to log, so a test can tell exactly which handlers ran
    // from the joined log.
    FormPartenza() : FormOf("FormPartenza")
    {
        onClick("List2", [this] {
            log << "List2_Click";
            ctl("List2").setTag("picked");
        });
        onGotFocus("List2", [this] { log << "List2_GotFocus"; });
        onLostFocus("Command1", [this] { log << "Command1_LostFocus"; });
        onClick("Command1", [this] { log << "Command1_Click"; });
        onTimer("Timer1", [this] { log << "Timer1_Timer"; });
        // The menu is a control array, so its handler receives the index of the member that was
        // clicked.
        onClick("mnuLanguage", [this](int i) { log << QStringLiteral("mnuLanguage_Click(%1)").arg(i); });
    }
    Design design() const override
    {
        return Design{
            button("Command1").caption("Configurazioni").at(120, 120, 2400, 500),
            listBox("List2").at(120, 800, 2400, 1200).list({"animali", "frutta", "numeri"}),
            timer("Timer1").interval(50),
            menu("mnuLanguages").caption("Lingua"),
            menu("mnuLanguage", 0).caption("italiano").in("mnuLanguages"),
        }
            .client(4000, 3000);
    }
    QStringList log;
    int loads = 0;
    bool unloadAgain = false;

protected:
    void Form_Load() override
    {
        ++loads;
        // Each load starts from the design, which holds only member 0, so member 1 is added afresh
        // on every load. The loads counter lets tests see whether the form was loaded again.
        loadControl(QStringLiteral("mnuLanguage"), 1).setCaption("english");
    }
    void Form_Unload(int&) override
    {
        log << "Form_Unload";
        // unloadAgain makes the form call unload from inside its own Form_Unload. A test then
        // checks that the nested call is ignored and does not run Form_Unload a second time.
        if (unloadAgain)
            unload();
    }
};

// Activates the window through the widget and through QApplication, then processes events, so the
// activation and focus changes settle before the test asserts on them.
void makeActive(Form& f)
{
    f.window()->activateWindow();
    QApplication::setActiveWindow(f.window());
    QCoreApplication::processEvents();
}

class Unload : public ::testing::Test {
protected:
    // get() hands back the same instance to every test, so SetUp clears the log, the load count
    // and the flag. TearDown unloads all forms, so each test starts with the form not loaded.
    void SetUp() override
    {
        f().log.clear();
        f().loads = 0;
        f().unloadAgain = false;
    }
    void TearDown() override { Forms::unloadAll(); }
    static FormPartenza& f() { return FormPartenza::get(); }
};

} // namespace

// Command1 holds the focus, so an unload that moved the focus on would log Command1_LostFocus and
// List2_GotFocus. A log holding only Form_Unload shows that no control handler ran.
TEST_F(Unload, RunsNoHandlerOfTheWindowAndDoesNotLoadItAgain)
{
    f().show();
    makeActive(f());
    f().ctl("Command1").setFocus();
    ASSERT_TRUE(f().ctl("Command1").hasFocus());
    ASSERT_TRUE(f().window()->isActiveWindow());
    f().log.clear();

    EXPECT_TRUE(f().unload());
    EXPECT_FALSE(f().isLoaded());
    EXPECT_EQ(f().log.join(',').toStdString(), "Form_Unload") << "the focus went on to the list box";
    EXPECT_EQ(f().loads, 1);

    // Shown again, it loads afresh from its design.
    f().show();
    // Showing the unloaded form loads it again from its design: the menu member added in Form_Load
    // is back, and the list has no selection (index -1).
    EXPECT_EQ(f().loads, 2);
    EXPECT_EQ(f().ctl("mnuLanguage", 1).caption(), "english");
    EXPECT_EQ(f().control<ListBoxControl>("List2").listIndex(), -1);
}

TEST_F(Unload, AnUnloadFromItsOwnUnloadHandlerIsIgnored)
{
    f().show();
    f().unloadAgain = true;
    EXPECT_TRUE(f().unload());
    EXPECT_FALSE(f().isLoaded());
    EXPECT_EQ(f().log.join(',').toStdString(), "Form_Unload");
}

TEST_F(Unload, ControlsOfAnUnloadedWindowRaiseNothing)
{
    f().show();
    ListBoxControl& list = f().control<ListBoxControl>("List2");
    Control& timer = f().ctl("Timer1");
    // QPointers are kept because the unloaded widgets and action are only deleted later; they turn
    // null if deletion has already happened.
    QPointer<QWidget> listWidget = list.widget();
    QPointer<QAction> item = f().control<MenuControl>("mnuLanguage", 1).action();
    f().unload();
    f().log.clear();
    // The objects linger until the event loop deletes them; what still
    // reaches them reaches no handler and loads nothing.
    EXPECT_FALSE(test::tick(timer));
    // The trigger and the focus event are guarded because either object may already be gone. When
    // they are still alive they stand for input arriving at a window that is being unloaded.
    if (item)
        item->trigger();
    if (listWidget) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(listWidget, &in);
    }
    EXPECT_TRUE(f().log.isEmpty()) << f().log.join(',').toStdString();
    EXPECT_FALSE(f().isLoaded());
    EXPECT_EQ(f().loads, 1);
}

namespace {

// FormLocale derives from Form directly rather than FormOf, so each test builds and owns its own
// instance. The counters record Activate, Resize and Unload.
class FormLocale : public Form {
public:
    FormLocale() : Form("FormLocale") {}
    Design design() const override { return Design{button("Command1").caption("OK").at(100, 100, 1500, 500)}.client(3000, 2000); }
    int activations = 0, resizes = 0, unloads = 0;

protected:
    void Form_Activate() override { ++activations; }
    void Form_Resize() override { ++resizes; }
    void Form_Unload(int&) override { ++unloads; }
};

// Sends the events a window manager may still send to a window on its way
// out: activation, a new size, a close request.
void windowSystemEvents(QWidget* w)
{
    // sendEvent delivers each event synchronously, so any handler it reaches has already run when
    // the function returns.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activate);
    QResizeEvent resize(QSize(300, 200), w->size());
    QCoreApplication::sendEvent(w, &resize);
    QCloseEvent close;
    QCoreApplication::sendEvent(w, &close);
}

} // namespace

// After the unload and a new show, the form has a new window while the old one still lingers
// waiting for deleteLater. The old window's events must not reach the form's handlers or close the
// new window.
TEST(WindowLink, AnOldWindowsEventsDoNotReachTheReloadedWindow)
{
    FormLocale f;
    f.show();
    QPointer<QWidget> old = f.window();
    f.unload();
    f.show();
    ASSERT_TRUE(old);
    ASSERT_NE(old.data(), f.window());
    // Counts are taken after the reload, so only the old window's events could raise them.
    const int activations = f.activations, resizes = f.resizes, unloads = f.unloads;
    windowSystemEvents(old);
    EXPECT_TRUE(f.isLoaded()) << "closing the old window unloaded the new one";
    EXPECT_EQ(f.activations, activations);
    EXPECT_EQ(f.resizes, resizes);
    EXPECT_EQ(f.unloads, unloads);
    f.unload();
}

// Both forms are destroyed at the end of the block, but their windows are deleted later. Events
// then sent to those windows must not reach the destroyed forms, which would be a use after free.
TEST(WindowLink, AWindowOutlivingItsFormReachesNothing)
{
    QPointer<QWidget> unloaded, loaded;
    {
        auto a = std::make_unique<FormLocale>();
        a->show();
        unloaded = a->window();
        a->unload();
        auto b = std::make_unique<FormLocale>();
        b->show();
        loaded = b->window();
    } // both window classes go: one unloaded, one still loaded
    ASSERT_TRUE(unloaded);
    ASSERT_TRUE(loaded) << "a window is deleted later, never at once";
    windowSystemEvents(unloaded);
    windowSystemEvents(loaded);
    // Runs the pending deleteLater deletions, after which both QPointers should be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(unloaded);
    EXPECT_FALSE(loaded);
}

namespace {

// A handler that waits while events are handled, and meanwhile another
// handler unloads the window (the exit confirmation's yes during a turn's
// wait).
class FormAttesa : public FormOf<FormAttesa> {
public:
    FormAttesa() : FormOf("FormAttesa")
    {
        // Command1's handler runs a nested event loop, and the zero-delay timer clicks CommandSi
        // inside it. That unloads the form while this handler is still on the stack.
        onClick("Command1", [this] {
            QPointer<QWidget> w = window();
            QPointer<QWidget> button = ctl("Command1").widget();
            QEventLoop wait;
            QTimer::singleShot(0, &wait, [this, &wait] {
                test::click(ctl("CommandSi"));
                wait.quit();
            });
            wait.exec();
            QCoreApplication::processEvents();
            windowDuringWait = w;
            buttonDuringWait = button;
            // These are read after the wait: whether the window and button survived, and whether
            // the form was unloaded.
            unloadedDuringWait = !isLoaded();
        });
        onClick("CommandSi", [this] { unload(); });
    }
    Design design() const override
    {
        return Design{
            button("Command1").caption("Scegli").at(100, 100, 1500, 500),
            button("CommandSi").caption("Sì").at(100, 800, 1500, 500),
        }
            .client(3000, 2000);
    }
    QPointer<QWidget> windowDuringWait, buttonDuringWait;
    bool unloadedDuringWait = false;
};

} // namespace

TEST(WindowLifetime, AWindowUnloadedDuringAWaitGoesOnlyOnceTheWaitingHandlerHasReturned)
{
    FormAttesa& f = FormAttesa::get();
    f.show();
    QPointer<QWidget> w = f.window();
    test::click(f.ctl("Command1"));
    EXPECT_TRUE(f.unloadedDuringWait);
    EXPECT_TRUE(f.windowDuringWait) << "the window was deleted under the handler of its own click";
    EXPECT_TRUE(f.buttonDuringWait);
    // Expected back at zero once the click's handler has returned, so no handler is counted as
    // still running.
    EXPECT_EQ(Dispatch::depth(), 0);
    // Only now, with no handler running, are deferred deletions processed, and the window is
    // expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

namespace {

class FormMembri : public FormOf<FormMembri> {
public:
    FormMembri() : FormOf("FormMembri")
    {
        // Command1 is a control array, so its focus handlers receive the member's index, which is
        // logged.
        onLostFocus("Command1", [this](int i) { log << QStringLiteral("Command1_LostFocus(%1)").arg(i); });
        onGotFocus("Command1", [this](int i) { log << QStringLiteral("Command1_GotFocus(%1)").arg(i); });
    }
    Design design() const override
    {
        return Design{
            button("Command1", 0).caption("uno").at(100, 100, 1500, 500),
            button("Command1", 1).caption("due").at(100, 800, 1500, 500),
        }
            .client(3000, 2000);
    }
    QStringList log;
};

} // namespace

TEST(WindowLifetime, AnUnloadedControlGivesUpTheFocusAndGoesLater)
{
    FormMembri& f = FormMembri::get();
    f.show();
    makeActive(f);
    f.ctl("Command1", 1).setFocus();
    ASSERT_TRUE(f.ctl("Command1", 1).hasFocus());
    QPointer<QWidget> gone = f.ctl("Command1", 1).widget();
    f.log.clear();
    // Unloading the focused member 1 must move the focus away without raising its LostFocus. It
    // must drop out of find at once, but its widget must stay alive until deferred deletion.
    f.unloadControl("Command1", 1);
    EXPECT_EQ(f.find("Command1", 1), nullptr);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), gone.data());
    EXPECT_FALSE(f.log.contains("Command1_LostFocus(1)")) << "an unloaded control raises nothing";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    f.unload();
}
