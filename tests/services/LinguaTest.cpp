#include "services/Lingua.h"

#include "ServiziFixture.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Ini.h"

#include <QElapsedTimer>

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

// A huge language file is read once for as long as it stays the same: many
// lookups answer from memory (reading and decoding 10 MB for each of them
// took minutes), by the same rules, and a changed file is read again.
TEST_F(Lingua, AHugeLanguageFileIsReadOnceAndAnsweredFromMemory)
{
    TempEnvironment::write(env->program() + "LangSetting.ini", "[Language]\r\nCurrentLanguage=Grande\r\n");
    const QString file = env->program() + "Grande.lng";
    // Past 64000 bytes: the line scan; the last line, with no line end,
    // fills the file to the largest size a language file may have.
    QByteArray testo = "[Strings]\r\n0001=\"uno\"\r\n0002=senza virgolette\r\n[FormMenu]\r\n0001=\"secondo\"\r\n";
    testo += "0003=\"";
    const qsizetype lunga = ini::kLargestFile - testo.size();
    testo += QByteArray(lunga, 'x');
    ASSERT_TRUE(TempEnvironment::write(file, testo));
    QElapsedTimer orologio;
    orologio.start();
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(TestoLingua("0001"), "uno");
        ASSERT_EQ(TestoLingua(QStringLiteral("9%1").arg(i % 100, 3, 10, QChar(u'0'))), "");
    }
    EXPECT_LT(orologio.elapsed(), 20000) << "6000 lookups of a 1 MB file";
    EXPECT_EQ(TestoLingua("0002"), "enza virgolett") << "the first and last character go, quotes or not";
    EXPECT_EQ(TestoLingua("0003").size(), lunga - 1);
    EXPECT_EQ(TestoLingua("000"), "\"uno") << "the line of 0001 begins with it: key and one character go";

    // One byte more, and it is no language file of ours: every text is "".
    ASSERT_TRUE(TempEnvironment::write(file, testo + "x"));
    EXPECT_EQ(TestoLingua("0001"), "");

    // The file replaced (as every writer does it) and changed in place: read again.
    ASSERT_TRUE(writeFileAtomic(file, "[Strings]\r\n0001=\"nuovo\"\r\n"));
    EXPECT_EQ(TestoLingua("0001"), "nuovo");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(17);
        f.write("vecchio\"\r\n0002=\"due\"\r\n");
    }
    EXPECT_EQ(TestoLingua("0001"), "vecchio");
    EXPECT_EQ(TestoLingua("0002"), "due");
}
