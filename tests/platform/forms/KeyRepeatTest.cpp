// A held key acts once, when it is released, whatever the X server marks:
// auto-repeat that arrives as release/press pairs with one timestamp, or as
// presses alone, is recognised by the runtime.
#include "platform/forms/Form.h"
#include "platform/forms/KeyRouter.h"
#include "support/SystemKeys.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zv;

namespace {

constexpr quint32 kScanSpace = 65, kScanReturn = 36;

class FormTenuta : public FormOf<FormTenuta> {
public:
    FormTenuta() : FormOf("FormTenuta")
    {
        onClick("Command1", [this] {
            log << "Command1_Click";
            if (handOver)
                handOver();
        });
    }
    Design design() const override
    {
        return Design{
            pictureBox("Picture1").at(0, 0, 255, 255),
            button("Command1").caption("Sì").at(500, 500, 1500, 500),
        }
            .client(3000, 2000)
            .keyPreview();
    }
    QStringList log;
    std::function<void()> handOver; // run by Command1_Click when set

protected:
    void Form_KeyUp(int& KeyCode, int) override { log << QStringLiteral("KeyUp(%1)").arg(KeyCode); }
};

// The window a button of FormTenuta opens, as the menu a board's "Sì"
// leads back to: its own button has the keyboard once it shows.
class FormSeguente : public FormOf<FormSeguente> {
public:
    FormSeguente() : FormOf("FormSeguente")
    {
        onClick("Command1", [this] { log << "Command1_Click"; });
    }
    Design design() const override
    {
        return Design{button("Command1").caption("Gioca").at(500, 500, 1500, 500)}.client(3000, 2000).keyPreview();
    }
    QStringList log;

protected:
    void Form_KeyDown(int& KeyCode, int) override { log << QStringLiteral("KeyDown(%1)").arg(KeyCode); }
    void Form_KeyUp(int& KeyCode, int) override { log << QStringLiteral("KeyUp(%1)").arg(KeyCode); }
};

// The keyboard as the X server knows it, asked at each release.
bool held = false;

class HeldKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        held = false;
        KeyRouter::setHeldKeyProbe([](quint32) { return held; });
        f().show();
        f().log.clear();
    }
    void TearDown() override
    {
        KeyRouter::resetHeldKeyProbe();
        f().unload();
    }
    static FormTenuta& f() { return FormTenuta::get(); }
    static std::string log() { return f().log.join(',').toStdString(); }
    // A key event as the server sends it, to the widget with the keyboard.
    static void key(QEvent::Type t, int qtKey, quint32 scan, quint64 stamp)
    {
        const QString text = qtKey == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        test::sendSystemKey(test::keyboardTarget(f().window()), t, qtKey, text, scan, stamp);
    }
    // A hold of three seconds: the server repeats the key as release/press
    // pairs, each pair with one timestamp, not marked as repeats.
    static void holdWithPairs(int qtKey, quint32 scan)
    {
        key(QEvent::KeyPress, qtKey, scan, 1000);
        held = true;
        for (quint64 t = 1500; t <= 3500; t += 1000) {
            key(QEvent::KeyRelease, qtKey, scan, t);
            key(QEvent::KeyPress, qtKey, scan, t);
        }
        held = false;
        key(QEvent::KeyRelease, qtKey, scan, 4000);
    }
};

} // namespace

TEST_F(HeldKey, RepeatPairsActOnceOnTheRealRelease)
{
    f().ctl("Picture1").setFocus();
    holdWithPairs(Qt::Key_Space, kScanSpace);
    EXPECT_EQ(log(), "KeyUp(32)");
}

TEST_F(HeldKey, PressesAloneWhileHeldActOnce)
{
    f().ctl("Picture1").setFocus();
    held = true;
    for (quint64 t = 1000; t <= 4000; t += 1000)
        key(QEvent::KeyPress, Qt::Key_Space, kScanSpace, t);
    held = false;
    key(QEvent::KeyRelease, Qt::Key_Space, kScanSpace, 4500);
    EXPECT_EQ(log(), "KeyUp(32)");
}

TEST_F(HeldKey, TwoQuickPressesActTwice)
{
    f().ctl("Picture1").setFocus();
    key(QEvent::KeyPress, Qt::Key_Space, kScanSpace, 100);
    held = true; // the second press has reached the server before the first release is handled
    key(QEvent::KeyRelease, Qt::Key_Space, kScanSpace, 150);
    EXPECT_EQ(log(), "") << "kept back until the next event tells";
    key(QEvent::KeyPress, Qt::Key_Space, kScanSpace, 180);
    EXPECT_EQ(log(), "KeyUp(32)");
    held = false;
    key(QEvent::KeyRelease, Qt::Key_Space, kScanSpace, 230);
    EXPECT_EQ(log(), "KeyUp(32),KeyUp(32)");
}

TEST_F(HeldKey, AReleaseKeptBackActsAfterAShortWait)
{
    KeyRouter::setHeldKeyProbe([](quint32) { return held; }, 0);
    f().ctl("Picture1").setFocus();
    key(QEvent::KeyPress, Qt::Key_Space, kScanSpace, 100);
    held = true;
    key(QEvent::KeyRelease, Qt::Key_Space, kScanSpace, 150);
    held = false;
    EXPECT_EQ(log(), "");
    for (int i = 0; i < 10 && f().log.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log(), "KeyUp(32)");
}

TEST_F(HeldKey, AHeldKeyPressesAButtonOnce)
{
    struct Case {
        const char* what;
        int key;
        quint32 scan;
    };
    for (const Case c : {Case{"Enter", Qt::Key_Return, kScanReturn}, Case{"Space", Qt::Key_Space, kScanSpace}}) {
        f().ctl("Command1").setFocus();
        f().log.clear();
        holdWithPairs(c.key, c.scan);
        EXPECT_EQ(f().log.count("Command1_Click"), 1) << c.what << ": " << log();
    }
}

// Enter presses a button on its press; a button that hands the keyboard to
// another window: the rest of the hold (the server's release/press pairs and
// the last release) reaches that window, which must see none of it, or one
// hold would act twice.
TEST_F(HeldKey, AHoldThatClosedItsWindowDoesNothingInTheNextOne)
{
    FormSeguente& next = FormSeguente::get();
    next.log.clear();
    f().log.clear();
    f().handOver = [&] {
        next.show();
        next.ctl("Command1").setFocus();
        f().hide();
    };
    f().ctl("Command1").setFocus();
    auto send = [&](QEvent::Type t, quint64 stamp) {
        QWidget* target = next.isLoaded() && next.window()->isVisible() ? test::keyboardTarget(next.window())
                                                                        : test::keyboardTarget(f().window());
        test::sendSystemKey(target, t, Qt::Key_Return, QStringLiteral("\r"), kScanReturn, stamp);
    };
    send(QEvent::KeyPress, 1000);
    ASSERT_EQ(f().log.count("Command1_Click"), 1);
    held = true;
    for (quint64 t = 1500; t <= 3500; t += 1000) {
        send(QEvent::KeyRelease, t);
        send(QEvent::KeyPress, t);
    }
    held = false;
    send(QEvent::KeyRelease, 4000);
    EXPECT_EQ(next.log.join(',').toStdString(), "");
    EXPECT_EQ(f().log.count("Command1_Click"), 1);

    // A new press there is a key of its own and acts.
    send(QEvent::KeyPress, 5000);
    send(QEvent::KeyRelease, 5100);
    EXPECT_EQ(next.log.count("Command1_Click"), 1) << next.log.join(',').toStdString();
    f().handOver = nullptr;
    next.unload();
}
