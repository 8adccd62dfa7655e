// Enter (Return or the keypad's) presses the focused command button, as
// Space does; a release whose press went to another window acts nowhere.
#include "platform/forms/Form.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

class FormPulsanti : public FormOf<FormPulsanti> {
public:
    FormPulsanti() : FormOf("FormPulsanti")
    {
        // The click is logged first, then the optional hook runs, so a test can act from inside
        // the click.
        onClick("Command1", [this] {
            log << "Command1_Click";
            if (onClick1)
                onClick1();
        });
    }
    Design design() const override
    {
        return Design{
            button("Command1").caption("Gioca").at(100, 100, 1500, 500),
            button("Command2").caption("Esci").at(100, 800, 1500, 500),
        }
            .client(3000, 2000);
    }
    QStringList log;
    // A hook a test can set to run extra code during Command1's click; SetUp clears it.
    std::function<void()> onClick1;
};

// The next window, which acts on key releases (a board in keyboard mode).
class FormTavolino : public FormOf<FormTavolino> {
public:
    FormTavolino() : FormOf("FormTavolino") {}
    Design design() const override
    {
        // keyPreview lets the form's Form_KeyUp see keys released over its picture.
        return Design{pictureBox("PictureScansione").at(0, 0, 255, 255)}.client(3000, 2000).keyPreview();
    }
    QStringList log;

protected:
    // Logs the KeyCode of every release the form sees, so the log is empty when a release is
    // dropped.
    void Form_KeyUp(int& KeyCode, int) override { log << QStringLiteral("Form_KeyUp(%1)").arg(KeyCode); }
};

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // get() returns the same window across tests, so its log and hook are reset before each
        // one.
        a().log.clear();
        a().onClick1 = nullptr;
        b().log.clear();
    }
    // Every window is unloaded, so each test starts with no window shown.
    void TearDown() override { Forms::unloadAll(); }
    static FormPulsanti& a() { return FormPulsanti::get(); }
    static FormTavolino& b() { return FormTavolino::get(); }
};

} // namespace

TEST_F(Buttons, EnterAndSpacePressTheFocusedButtonOnce)
{
    struct Case {
        const char* what;
        int key;
        const char* text;
        Qt::KeyboardModifiers mods;
    };
    // The keypad's Enter carries KeypadModifier, and it must press the button just as Return does.
    const Case cases[] = {
        {"Return", Qt::Key_Return, "\r", Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, "\r", Qt::KeypadModifier},
        {"Space", Qt::Key_Space, " ", Qt::NoModifier},
    };
    a().show();
    for (const Case& c : cases) {
        a().log.clear();
        test::pressKey(a().ctl("Command1"), c.key, QString::fromLatin1(c.text), c.mods);
        // Exactly one click per key: a second click from the release would add a second log entry.
        EXPECT_EQ(a().log.join(',').toStdString(), "Command1_Click") << c.what;
    }
    // A disabled button is not pressed.
    a().ctl("Command1").setEnabled(false);
    a().log.clear();
    test::pressKey(a().ctl("Command1"), Qt::Key_Return, "\r");
    EXPECT_TRUE(a().log.isEmpty());
}

TEST_F(Buttons, TheReleaseOfAnEnterThatOpenedAnotherWindowActsThereNot)
{
    // During the click the hook shows the other window, moves focus to its picture and unloads
    // this one, so the release lands elsewhere.
    a().onClick1 = [] {
        FormTavolino::get().show();
        FormTavolino::get().ctl("PictureScansione").setFocus();
        FormPulsanti::get().unload();
    };
    a().show();
    a().ctl("Command1").setFocus();
    // The key is only pressed here; the click already happened on the press.
    test::holdKey(a(), Qt::Key_Return, "\r");
    EXPECT_EQ(a().log.join(',').toStdString(), "Command1_Click");
    ASSERT_TRUE(b().isShown());
    // This release has no press of its own in FormTavolino, so it must not reach Form_KeyUp.
    test::releaseKey(b(), Qt::Key_Return, "\r");
    EXPECT_TRUE(b().log.isEmpty()) << b().log.join(',').toStdString();
    // A key pressed and released there acts as usual.
    test::holdKey(b(), Qt::Key_Return, "\r");
    test::releaseKey(b(), Qt::Key_Return, "\r");
    // A press and release both made in FormTavolino reach Form_KeyUp, with 13 as the KeyCode for
    // Return.
    EXPECT_EQ(b().log.join(',').toStdString(), "Form_KeyUp(13)");
}
