// The menu's fitted caption sizes depend only on the texts and the window's
// size: the same after a board and after the settings window as at the
// first showing.
#include "board/Tavoli.h"
#include "menu/FormConfigura.h"
#include "menu/FormNomi.h"

#include "MenuWindowsFixture.h"
#include "platform/dialogs/MessageBox.h"
#include "support/ScriptedDialogs.h"

#include <QFile>

namespace zv {
namespace {

using test::MenuWindows;

struct Misure {
    double frame1, frame2, frame3, opzioni, bottoni;
    bool operator==(const Misure&) const = default;
};

Misure misure(FormMenu& m)
{
    return {m.ctl("Frame1").fontSize(), m.ctl("Frame2").fontSize(), m.ctl("Frame3").fontSize(), m.ctl("Option1", 0).fontSize(),
            m.ctl("LabelGioca").fontSize()};
}

std::ostream& operator<<(std::ostream& o, const Misure& s)
{
    return o << "frames " << s.frame1 << "/" << s.frame2 << "/" << s.frame3 << ", options " << s.opzioni << ", buttons "
             << s.bottoni;
}

class MenuCaptions : public MenuWindows {
protected:
    ScriptedMessageBoxes boxes_;

    void SetUp() override
    {
        MenuWindows::SetUp();
        // The program's own language file.
        QFile::remove(env_->program() + QStringLiteral("Italiano.lng"));
        QFile::copy(paths::join(test::assetsFolder(), QStringLiteral("Italiano.lng")),
                    env_->program() + QStringLiteral("Italiano.lng"));
        writeSet(CartellaDatiII(), QStringLiteral("set.kgg"), 12);
    }
};

TEST_F(MenuCaptions, FrameCaptionsKeepTheirSizeFromMenuToBoardAndBack)
{
    for (QSize schermo : {QSize(1024, 768), QSize(1920, 1080)}) {
        setScreenSizeOverride(schermo);
        const std::string dove = std::to_string(schermo.width());
        profilo().TipoMemory = 2;
        FormMenu& m = showMenu();
        const Misure prima = misure(m);
        // The captions as drawn (bold) stay within their frame and above the
        // options.
        m.ctl("LabelDimensionaFont").setFontBold(true);
        m.ctl("LabelDimensionaFont").setFontSize(prima.frame1);
        m.ctl("LabelDimensionaFont").setCaption(m.ctl("Frame1").caption());
        EXPECT_LT(m.ctl("LabelDimensionaFont").width(), m.ctl("Frame1").width()) << dove;
        EXPECT_LT(m.ctl("LabelDimensionaFont").height(), m.ctl("Option1", 2).top()) << dove;
        EXPECT_GE(prima.frame1, 14) << dove;

        // A second pass on the same window (a player switch, a language change).
        m.ctl("Timer1").setEnabled(true);
        runPass(m);
        EXPECT_EQ(misure(m), prima) << dove << ": after a second pass";

        // To the settings window and back.
        test::click(m.ctl("mnuConfigurazioni"));
        ASSERT_FALSE(m.isLoaded());
        test::click(FormConfigura::get().ctl("mnuEsci"));
        ASSERT_FALSE(FormConfigura::get().isLoaded());
        runPass(FormMenu::get());
        EXPECT_EQ(misure(FormMenu::get()), prima) << dove << ": after the settings window";

        // To a board and back through its exit confirmation.
        FormMenu& menu = FormMenu::get();
        test::click(menu.ctl("List2"), 0);
        test::whenModal(FormNomi::get(), [] { test::click(FormNomi::get().ctl("Command1")); });
        test::click(menu.ctl("Command1", 0));
        Formmem& tavolo = FormmemGG::get();
        ASSERT_TRUE(tavolo.isShown()) << dove;
        test::click(tavolo.ctl("mnuEsci"));
        test::click(tavolo.ctl("CommandSi"));
        ASSERT_FALSE(tavolo.isLoaded());
        runPass(FormMenu::get());
        EXPECT_EQ(misure(FormMenu::get()), prima) << dove << ": after a board";
        Forms::unloadAll();
    }
}

} // namespace
} // namespace zv
