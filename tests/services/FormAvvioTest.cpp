// The splash window: its look, its language, and the way on to the menu.
#include "services/FormAvvio.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/forms/Units.h"
#include "platform/system/AnsiText.h"
#include "platform/system/Random.h"
#include "services/Lingua.h"
#include "services/Servizi.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv;

namespace {

// Stands in for the main menu, so the test sees it shown.
class FormMenuFinta : public FormOf<FormMenuFinta> {
public:
    // The name given to FormOf is the one Forms::byName answers for, so this form is what the test
    // finds and expects to be shown as "FormMenu".
    FormMenuFinta() : FormOf(QStringLiteral("FormMenu")) {}
    Design design() const override { return Design{label("Label1").at(0, 0, 100, 100)}.client(2000, 2000); }
};

class FormAvvioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed 1024×768 screen keeps the size checks free of the machine's screen. TearDown
        // clears it with an empty QSize.
        setScreenSizeOverride(QSize(1024, 768));
        // The factory is registered only when no form answers to "FormMenu", so a build's real
        // menu is kept and the name is never registered twice.
        if (!Forms::byName(QStringLiteral("FormMenu")))
            Forms::registerFactory(QStringLiteral("FormMenu"), []() -> Form& { return FormMenuFinta::get(); });
    }
    void TearDown() override
    {
        // Unloading every form and clearing the language choice gives each test an unloaded splash
        // and no language. One test sets the choice to "Prova".
        Forms::unloadAll();
        LinguaCorrente().clear();
        setScreenSizeOverride(QSize());
    }
    test::TempEnvironment env;
    // The real menu, when the build has it, reports the missing language files.
    ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(FormAvvioTest, FillsTheScreenOnAColourOfTheTable)
{
    // A fixed seed makes the colour the same on every run. The check accepts any entry of
    // TabellaColori.
    Random::seed(3);
    FormAvvio& f = FormAvvio::get();
    f.show();
    EXPECT_DOUBLE_EQ(f.left(), 0);
    EXPECT_DOUBLE_EQ(f.top(), 0);
    EXPECT_DOUBLE_EQ(f.width(), screenWidthTwips());
    EXPECT_DOUBLE_EQ(f.height(), screenHeightTwips());
    const auto& table = TabellaColori();
    EXPECT_NE(std::find(table.begin(), table.end(), qint32(f.backColor())), table.end());
}

TEST_F(FormAvvioTest, ButtonAndEitherLabelOpenTheMenuAndCloseTheSplash)
{
    Form* menu = Forms::byName(QStringLiteral("FormMenu"));
    ASSERT_NE(menu, nullptr);
    for (int way = 0; way < 3; ++way) {
        FormAvvio& f = FormAvvio::get();
        f.show();
        // Way 0 clicks Command1, and ways 1 and 2 click Label2 at index way - 1, that is 0 and 1.
        Control& target = way == 0 ? f.ctl("Command1") : f.ctl("Label2", way - 1);
        test::click(target);
        // The splash is unloaded, not only hidden, so the next get().show() loads it again.
        EXPECT_FALSE(f.isLoaded()) << "way " << way;
        EXPECT_TRUE(menu->isShown()) << "way " << way;
        EXPECT_EQ(Form::activeForm(), menu) << "way " << way;
        // Unloading the menu clears its shown state, so the next way cannot pass on the previous
        // click.
        menu->unload();
    }
}

TEST_F(FormAvvioTest, LanguageFileReplacesTheButtonCaption)
{
    FormAvvio& f = FormAvvio::get();
    f.load();
    EXPECT_EQ(f.ctl("Command1").caption(), "&Avvio");
    // Unloading makes the next load read the captions again, this time with a language chosen.
    f.unload();

    LinguaCorrente() = QStringLiteral("Prova");
    // The file has a [FormAvvio] section with a quoted Command1.Caption. The quotes are removed,
    // giving "&Start".
    ASSERT_TRUE(writeAnsiFileAtomic(env.program() + QStringLiteral("Prova.lng"),
                                    QStringLiteral("[FormAvvio]\r\nCommand1.Caption=\"&Start\"\r\n")));
    f.load();
    EXPECT_EQ(f.ctl("Command1").caption(), "&Start");
    // Label2(0) has no key in Prova.lng, so it keeps "Zirvano".
    EXPECT_EQ(f.ctl("Label2", 0).caption(), "Zirvano");
}
