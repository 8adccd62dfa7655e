// Translating a window from the language file.
#include "services/ApplicaLingua.h"

#include "platform/forms/Form.h"
#include "platform/system/AnsiText.h"
#include "services/Lingua.h"
#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The name passed to Form, FormProva, is the section header that the language files below use for
// this form's keys.
class FormProva : public Form {
public:
    FormProva() : Form(QStringLiteral("FormProva")) {}
    Design design() const override
    {
        // The design gives each kind of key a design value to compare against: a caption and a
        // tip, the two elements 0 and 1 of the control array Label2, a tag, a timer and a menu.
        return Design{
            button("Command1").caption("&Avvio").at(100, 100, 1000, 400).tip("design tip"),
            label("Label2", 0).caption("Zero").at(100, 600, 1000, 400),
            label("Label2", 1).caption("Uno").at(100, 1100, 1000, 400).tag("@L,T"),
            timer("Timer1").interval(50).disabled(),
            menu("mnuFile").caption("&File"),
        }
            .client(4000, 3000)
            .caption("Titolo");
    }
};

class ApplicaLinguaTest : public ::testing::Test {
protected:
    // LinguaCorrente() is shared state reached by reference, so it is cleared here and every test
    // starts with no language chosen.
    void TearDown() override
    {
        form.unload();
        LinguaCorrente().clear();
    }
    // Sets the current language and writes name.lng into the program folder. A failing ASSERT
    // inside this helper ends only the helper, not the calling test.
    void language(const QString& name, const QString& text)
    {
        LinguaCorrente() = name;
        ASSERT_TRUE(writeAnsiFileAtomic(env.program() + name + QStringLiteral(".lng"), text));
    }
    test::TempEnvironment env;
    FormProva form;
};

} // namespace

TEST_F(ApplicaLinguaTest, TranslatesTitleControlsArraysAndMenus)
{
    // Lines end in CRLF, values are quoted, and keys take the form Control.Property or
    // Control(index).Property. The [Altra] section holds a Label2(0) key that must not reach this
    // form.
    language(QStringLiteral("Prova"), QStringLiteral("[FormProva]\r\n"
                                                     "FormProva.Caption=\"Title\"\r\n"
                                                     "FormProva.Tag=\"finestra\"\r\n"
                                                     "Command1.Caption=\"&Start\"\r\n"
                                                     "Command1.ToolTipText=\"Starts\"\r\n"
                                                     "Label2(1).Caption=\"One\"\r\n"
                                                     "Label2(1).Tag=\"@L\"\r\n"
                                                     "Timer1.Tag=\"t\"\r\n"
                                                     "mnuFile.Caption=\"&Archive\"\r\n"
                                                     "[Altra]\r\n"
                                                     "Label2(0).Caption=\"not this section\"\r\n"));
    // The form is loaded before ApplicaLingua so its controls exist to be set.
    form.load();
    ApplicaLingua(form);
    EXPECT_EQ(form.caption(), "Title");
    EXPECT_EQ(form.tag(), "finestra");
    EXPECT_EQ(form.ctl("Command1").caption(), "&Start");
    EXPECT_EQ(form.ctl("Command1").toolTipText(), "Starts");
    // The only Label2(0) key sits under [Altra], so element 0 keeps its design caption while
    // element 1 is translated.
    EXPECT_EQ(form.ctl("Label2", 0).caption(), "Zero");
    EXPECT_EQ(form.ctl("Label2", 1).caption(), "One");
    EXPECT_EQ(form.ctl("Label2", 1).tag(), "@L");
    EXPECT_EQ(form.ctl("Timer1").tag(), "t");
    EXPECT_EQ(form.ctl("mnuFile").caption(), "&Archive");
}

// The file has the form's section but no key for any of its controls. Controls, tip and tag keep
// their design values, while the title is emptied.
TEST_F(ApplicaLinguaTest, MissingKeysKeepControlTextsButEmptyTheTitle)
{
    language(QStringLiteral("Vuota"), QStringLiteral("[FormProva]\r\nAltro.Caption=\"x\"\r\n"));
    form.load();
    ApplicaLingua(form);
    EXPECT_EQ(form.caption(), "");
    EXPECT_EQ(form.ctl("Command1").caption(), "&Avvio");
    EXPECT_EQ(form.ctl("Command1").toolTipText(), "design tip");
    EXPECT_EQ(form.ctl("Label2", 1).tag(), "@L,T");
}

TEST_F(ApplicaLinguaTest, NoLanguageOrNoFileChangesNothing)
{
    // Both an empty language name and a name whose .lng file does not exist leave the design
    // texts. The form is unloaded each round so the next load starts again from the design.
    for (const QString& lingua : {QString(), QStringLiteral("Mancante")}) {
        LinguaCorrente() = lingua;
        form.load();
        ApplicaLingua(form);
        EXPECT_EQ(form.caption(), "Titolo") << lingua.toStdString();
        EXPECT_EQ(form.ctl("Command1").caption(), "&Avvio");
        form.unload();
    }
}

// LangSetting.ini names Prova and Prova.lng exists. With LinguaCorrente empty, ApplicaLingua
// applies neither file and does not fill in the language from the setting.
TEST_F(ApplicaLinguaTest, NeverReadsTheLanguageChoice)
{
    ASSERT_TRUE(writeAnsiFileAtomic(env.program() + QStringLiteral("LangSetting.ini"),
                                    QStringLiteral("[Language]\r\nCurrentLanguage=Prova\r\n")));
    ASSERT_TRUE(writeAnsiFileAtomic(env.program() + QStringLiteral("Prova.lng"),
                                    QStringLiteral("[FormProva]\r\nCommand1.Caption=\"&Start\"\r\n")));
    LinguaCorrente().clear();
    form.load();
    ApplicaLingua(form);
    EXPECT_EQ(form.ctl("Command1").caption(), "&Avvio");
    EXPECT_TRUE(LinguaCorrente().isEmpty());
}
