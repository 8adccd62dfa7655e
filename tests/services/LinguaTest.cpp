#include "services/Lingua.h"

#include "ServiziFixture.h"

using namespace zv;
using zv::test::TempEnvironment;

using Lingua = zv::test::ServiziTest;

TEST_F(Lingua, FirstLookupReadsTheLanguageChoice)
{
    scriviLingua();
    EXPECT_EQ(FileLingua(), "") << "no language yet";
    EXPECT_EQ(TestoLingua("0002"), "Titolo");
    EXPECT_EQ(LinguaCorrente(), "Prova");
    EXPECT_EQ(FileLingua(), env->program() + "Prova.lng");
    EXPECT_EQ(TestoLingua("0001"), QString::fromUtf8("Già in esecuzione"));
    EXPECT_EQ(TestoLingua("9999"), "") << "missing key";
}

TEST_F(Lingua, ChoiceIsReadAgainWhileItIsEmpty)
{
    EXPECT_EQ(TestoLingua("0002"), "");
    EXPECT_EQ(LinguaCorrente(), "");
    scriviLingua();
    EXPECT_EQ(TestoLingua("0002"), "Titolo");
}

TEST_F(Lingua, ChosenLanguageIsNotReadAgain)
{
    scriviLingua();
    LinguaCorrente() = "Altra";
    EXPECT_EQ(TestoLingua("0002"), "") << "Altra.lng does not exist";
    EXPECT_EQ(LinguaCorrente(), "Altra");
}

TEST_F(Lingua, LanguageNameThatLeavesTheProgramFolderNamesNoFile)
{
    TempEnvironment::write(env->root() + "/fuori.lng", "[Strings]\r\n0002=\"rubato\"\r\n");
    TempEnvironment::write(env->program() + "LangSetting.ini", "[Language]\r\nCurrentLanguage=../fuori\r\n");
    EXPECT_EQ(TestoLingua("0002"), "");
    EXPECT_EQ(FileLingua(), "");
}

TEST_F(Lingua, ReadAndWriteOneValue)
{
    const QString file = FileImpostazioneLingua();
    EXPECT_EQ(file, env->program() + "LangSetting.ini");
    bool failed = false;
    EXPECT_EQ(LeggiIni(file, "Language", "CurrentLanguage", &failed), "");
    EXPECT_TRUE(failed);
    EXPECT_NE(ScriviIni(file, "Language", "CurrentLanguage", "English"), 0);
    EXPECT_EQ(LeggiIni(file, "language", "currentlanguage", &failed), "English");
    EXPECT_FALSE(failed);
    EXPECT_EQ(ScriviIni(env->program() + "no/such/folder.ini", "a", "b", "c"), 0);
}

TEST_F(Lingua, ShippedLanguageFiles)
{
    paths::setProgramFolder(zv::test::assetsFolder());
    EXPECT_EQ(LeggiIni(FileImpostazioneLingua(), "Language", "CurrentLanguage"), "Italiano");
    const QByteArray bytes = TempEnvironment::read(paths::programFolder() + "Italiano.lng");
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "CR LF line ends";
    for (const char* key : {"0001", "0002", "0003", "0020", "0021", "0022"})
        EXPECT_NE(TestoLingua(key), "") << key;
    EXPECT_EQ(TestoLingua("0002"), "Zirvano");
    const QString lng = FileLingua();
    EXPECT_EQ(LeggiIni(lng, "FormAvvio", "Command1.Caption"), "&Avvio");
    EXPECT_EQ(LeggiIni(lng, "FormAvvio", "Label2(0).Caption"), "Zirvano");
    EXPECT_EQ(LeggiIni(lng, "FormAvvio", "Label2(1).Caption"), "19/03/2005");
}
