// Saves of the menu and the settings window that fail (a full disk): the
// user is told where the change is lost, the menu's own save only once, and
// the old file stays as it was.
#include "MenuWindowsFixture.h"

#include "menu/FormConfigura.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/AtomicFile.h"
#include "support/ScriptedDialogs.h"

using namespace zv;
using namespace zv::test;

namespace {

// The fixture adds messages 0095 and 0096 to the Italian file and loads anna's profile. It keeps
// anna.ini's bytes so later checks can confirm a failed save left the file unchanged.
class SalvataggiMenu : public MenuWindows {
protected:
    void SetUp() override
    {
        MenuWindows::SetUp();
        writeLanguage(QStringLiteral("Italiano"), italiano().replace(QStringLiteral("[Strings]\n"),
                                                                     QStringLiteral("[Strings]\n0095=\"Profilo non salvato:\"\n"
                                                                                    "0096=\"Lingua non salvata:\"\n")));
        writeProfile(QStringLiteral("anna"), 1, 6);
        SelezionaGiocatore(QStringLiteral("anna"));
        CaricaProfilo();
        annaPrima = TempEnvironment::read(fileAnna());
    }
    static QString fileAnna() { return CartellaUtenti() + QStringLiteral("anna.ini"); }
    // Counts the boxes whose prompt equals the text exactly.
    static int quante(const ScriptedMessageBoxes& boxes, const QString& testo)
    {
        int n = 0;
        for (const auto& r : boxes.requests())
            n += r.prompt == testo ? 1 : 0;
        return n;
    }
    // The expected prompt is message 0095, a newline, then the full path of anna.ini.
    static QString nonSalvato() { return QStringLiteral("Profilo non salvato:\n") + fileAnna(); }
    QByteArray annaPrima;
};

} // namespace

TEST_F(SalvataggiMenu, TheMenusOwnSaveThatFailsIsToldOnceAndAnExitAgain)
{
    ScriptedMessageBoxes boxes;
    // Writes fail for as long as this object lives.
    WriteFaults discoPieno(0);
    FormMenu& m = showMenu();
    // Each pass is started by re-enabling the timer, because a finished pass leaves it off.
    for (int pass = 0; pass < 4; ++pass) {
        m.ctl("Timer1").setEnabled(true);
        runPass(m); // every pass saves the profile of the player it selects
    }
    EXPECT_EQ(quante(boxes, nonSalvato()), 1) << "the menu's own save tells its failure once, not at every pass";
    // Apart from that single message, no other box was shown.
    EXPECT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(TempEnvironment::read(fileAnna()), annaPrima);

    // Leaving the program is the user's own step: its failure is told.
    test::click(m.ctl("Option2", 8));
    // The exit is confirmed with CommandSi, so the program ends once and the failed save is told a
    // second time.
    test::click(m.ctl("Command1", 1));
    test::click(m.ctl("CommandSi"));
    EXPECT_EQ(ended(), 1);
    EXPECT_EQ(quante(boxes, nonSalvato()), 2);
    EXPECT_EQ(TempEnvironment::read(fileAnna()), annaPrima) << "the old profile stays whole";
    // anna.ini is the only file left in the users folder, hidden files included.
    EXPECT_EQ(QDir(CartellaUtenti()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("anna.ini")});
}

TEST_F(SalvataggiMenu, AfterASaveThatWorksAgainTheNextFailureIsToldAgain)
{
    ScriptedMessageBoxes boxes;
    FormMenu& m = showMenu();
    {
        // The first failure happens inside this scope. Once the scope ends, writes work again.
        WriteFaults discoPieno(0);
        m.ctl("Timer1").setEnabled(true);
        runPass(m);
    }
    m.ctl("Timer1").setEnabled(true);
    runPass(m); // room again: the save works
    WriteFaults discoPieno(0);
    m.ctl("Timer1").setEnabled(true);
    runPass(m);
    EXPECT_EQ(quante(boxes, nonSalvato()), 2);
}

TEST_F(SalvataggiMenu, ALanguageChoiceThatCannotBeWrittenIsTold)
{
    // The English file holds only message 0096, so the failure is told in the language just
    // chosen.
    writeLanguage(QStringLiteral("English"), QStringLiteral("[Strings]\n0096=\"Language not saved:\"\n"));
    const QByteArray prima = TempEnvironment::read(FileImpostazioneLingua());
    FormMenu& m = showMenu();
    ScriptedMessageBoxes boxes;
    WriteFaults discoPieno(10);
    test::click(m.ctl("mnuLanguage", 0)); // English
    EXPECT_EQ(LinguaCorrente(), QStringLiteral("English")) << "the language changes for this run";
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].prompt, QStringLiteral("Language not saved:\n") + FileImpostazioneLingua());
    // The stored language file keeps its old bytes.
    EXPECT_EQ(TempEnvironment::read(FileImpostazioneLingua()), prima);
}

TEST_F(SalvataggiMenu, TheSettingsWindowTellsEverySaveThatFails)
{
    FormConfigura& f = FormConfigura::get();
    f.show();
    ScriptedMessageBoxes boxes;
    WriteFaults discoPieno(0);
    // The profile is changed before the saves that then fail.
    profilo().ColoreTessere = 1234;
    test::click(f.ctl("OptionUtente", 1)); // leaving anna for the list: saved first
    EXPECT_EQ(quante(boxes, nonSalvato()), 1);
    test::click(f.ctl("mnuEsci"));
    // Closing the window with mnuEsci saves again, and that failure is told again.
    EXPECT_EQ(quante(boxes, nonSalvato()), 2);
    EXPECT_EQ(TempEnvironment::read(fileAnna()), annaPrima);
}
