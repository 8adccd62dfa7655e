// Key events reach the window's preview and the focused control once each,
// also when a handler lets other key events run before it returns (a handler
// that waits while handling pending events).
#include "platform/forms/Form.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

class FormTasti : public FormOf<FormTasti> {
public:
    FormTasti() : FormOf("FormTasti")
    {
        onKeyUp("Picture1", [this](int& KeyCode, int) { log << QStringLiteral("Picture1_KeyUp(%1)").arg(KeyCode); });
    }
    Design design() const override { return Design{pictureBox("Picture1").at(0, 0, 255, 255)}.client(4000, 3000).keyPreview(); }
    QStringList log;

protected:
    void Form_KeyUp(int& KeyCode, int) override
    {
        log << QStringLiteral("Form_KeyUp(%1)").arg(KeyCode);
        // Enter "waits", and the player presses Space meanwhile.
        if (KeyCode == vbKeyReturn)
            test::pressKey(ctl("Picture1"), Qt::Key_Space, QStringLiteral(" "));
    }
};

} // namespace

TEST(KeyRouting, AKeyReleasedWhileAnotherKeysHandlerRunsActsOnceEach)
{
    FormTasti& f = FormTasti::get();
    f.show();
    test::pressKey(f.ctl("Picture1"), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(f.log.join(',').toStdString(), "Form_KeyUp(13),Form_KeyUp(32),Picture1_KeyUp(32),Picture1_KeyUp(13)");
    f.unload();
}
