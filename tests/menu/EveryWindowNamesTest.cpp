// Every window of the program loads with every name it gives in code (its
// handlers' controls, the controls it holds) and every container of its
// design being a control of its design: a misspelt name is reported when
// the window loads (a caught error), and fails here.
#include "menu/MenuWindowsFixture.h"
#include "platform/forms/Dispatch.h"

using namespace zv;
using zv::test::MenuWindows;

TEST_F(MenuWindows, EveryWindowLoadsWithEveryNameItGivesBeingAControl)
{
    const QStringList registered = Forms::registeredNames();
    // The program's windows: the splash, the menu and its windows, the five
    // boards, the prize window and the four editors.
    for (const char* window : {"FormAvvio", "FormMenu", "FormConfigura", "FormNomi", "FormInfo", "FormmemSS", "FormmemPS",
                               "FormmemGGCS", "FormmemGG", "FormmemPG", "FormPremio", "FormPS", "FormSS", "Formgg", "Formpg"})
        EXPECT_TRUE(registered.contains(QString::fromLatin1(window))) << window << " is not registered";

    for (const QString& name : registered) {
        Form* f = Forms::byName(name);
        ASSERT_NE(f, nullptr) << name.toStdString();
        const int before = Dispatch::caughtErrors();
        testing::internal::CaptureStderr();
        f->load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(f->isLoaded()) << name.toStdString();
        EXPECT_EQ(Dispatch::caughtErrors(), before) << name.toStdString() << ":\n" << err;
        f->unload();
    }
}
