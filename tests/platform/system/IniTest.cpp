#include "platform/system/Ini.h"
#include "platform/system/RegularFile.h"

#include "support/TempEnvironment.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using zv::ini::readValue;
using zv::ini::writeValue;
using zv::test::TempEnvironment;

namespace {

// A file of exactly `size` bytes holding "[A]" k="one" then "[B]" k="two",
// padded with a comment line before them.
QByteArray sizedFile(int size)
{
    const QByteArray body = "[A]\r\nk=\"one\"\r\n[B]\r\nk=\"two\"\r\n";
    const QByteArray head = ";";
    QByteArray pad(size - body.size() - head.size() - 2, 'x');
    QByteArray all = head + pad + "\r\n" + body;
    return all;
}

} // namespace

TEST(IniRead, ParsedFileRules)
{
    TempEnvironment env;
    const QString file = env.root() + "/t.ini";
    ASSERT_TRUE(TempEnvironment::write(file, "[Strings]\r\n"
                                             "  Key1 =   \"quoted value\"   \r\n"
                                             "key2=bare text  \r\n"
                                             "key3='single'\r\n"
                                             "key4=\"unbalanced\r\n"
                                             "key5=\r\n"
                                             "[other]\r\n"
                                             "key6=elsewhere\r\n"
                                             "Caff\xe8=\"Perch\xe8\"\r\n"));
    struct Case {
        QString section;
        QString key;
        QString expected;
    } cases[] = {
        {"Strings", "key1", "quoted value"},
        {"STRINGS", "KEY2", "bare text"},
        {"strings", "key3", "single"},
        {"Strings", "key4", "\"unbalanced"},
        {"Strings", "key5", ""},
        {"Strings", "key6", ""},
        {"Other", "key6", "elsewhere"},
        {"Missing", "key1", ""},
        {"Other", QStringLiteral("caff\u00e8"), QStringLiteral("Perch\u00e8")},
    };
    for (const Case& c : cases) {
        bool failed = true;
        EXPECT_EQ(readValue(file, c.section, c.key, &failed), c.expected)
            << c.section.toStdString() << "/" << c.key.toStdString();
        EXPECT_FALSE(failed);
    }
}

TEST(IniRead, MissingFileIsAFailure)
{
    TempEnvironment env;
    bool failed = false;
    EXPECT_EQ(readValue(env.root() + "/none.ini", "a", "b", &failed), "");
    EXPECT_TRUE(failed);
    failed = false;
    EXPECT_EQ(readValue(env.root(), "a", "b", &failed), "") << "a folder is no INI file";
    EXPECT_TRUE(failed);
}

TEST(IniRead, FileNameComparesWithoutCase)
{
    TempEnvironment env;
    ASSERT_TRUE(TempEnvironment::write(env.root() + "/LangSetting.ini", "[Language]\r\nCurrentLanguage=Italiano\r\n"));
    EXPECT_EQ(readValue(env.root() + "/langsetting.INI", "language", "currentlanguage"), "Italiano");
}

// Each lookup sees the file as it stands now, however often the same file
// is read in a row.
TEST(IniRead, AFileChangedBetweenLookupsGivesItsNewValue)
{
    TempEnvironment env;
    const QString file = env.root() + "/lingua.lng";
    ASSERT_TRUE(TempEnvironment::write(file, "[S]\r\nk=uno\r\n"));
    EXPECT_EQ(readValue(file, "S", "k"), "uno");
    EXPECT_EQ(readValue(file, "S", "k"), "uno");

    ASSERT_TRUE(TempEnvironment::write(file, "[S]\r\nk=undici\r\n")); // another size
    EXPECT_EQ(readValue(file, "S", "k"), "undici");

    ASSERT_TRUE(TempEnvironment::write(file, "[S]\r\nk=dodici\r\n")); // the same size, a later time
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(readValue(file, "S", "k"), "dodici");

    ASSERT_TRUE(writeValue(file, "S", "k", "tredici"));
    EXPECT_EQ(readValue(file, "S", "k"), "tredici");
    ASSERT_TRUE(QFile::remove(file));
    bool failed = false;
    EXPECT_EQ(readValue(file, "S", "k", &failed), "");
    EXPECT_TRUE(failed);
}

TEST(IniRead, ValueIsCutTo511Characters)
{
    TempEnvironment env;
    const QString file = env.root() + "/long.lng";
    const QByteArray value(600, 'v');
    ASSERT_TRUE(TempEnvironment::write(file, "[Strings]\r\n0001=\"" + value + "\"\r\n"));
    EXPECT_EQ(readValue(file, "Strings", "0001"), QString(511, u'v'));
}

TEST(IniRead, SixtyFourThousandBytesIsParsedOneMoreIsScanned)
{
    TempEnvironment env;
    const QString small = env.root() + "/small.lng";
    const QString large = env.root() + "/large.lng";
    ASSERT_TRUE(TempEnvironment::write(small, sizedFile(64000)));
    ASSERT_TRUE(TempEnvironment::write(large, sizedFile(64001)));
    ASSERT_EQ(QFileInfo(small).size(), 64000);
    ASSERT_EQ(QFileInfo(large).size(), 64001);
    EXPECT_EQ(readValue(small, "B", "k"), "two");
    EXPECT_EQ(readValue(large, "B", "k"), "one") << "the scan takes the first line of the key, whatever its section";
    EXPECT_EQ(readValue(large, "Missing", "k"), "one");
}

TEST(IniRead, LineScanCases)
{
    TempEnvironment env;
    const QString file = env.root() + "/scan.lng";
    struct Case {
        QByteArray line;
        const char* key;
        QString expected;
    } cases[] = {
        {"0001=\"ciao\"", "0001", "ciao"}, {"0001=bare", "0001", "ar"},  {"0001 = \"ciao\"", "0001", " \"ciao"},
        {"00012=\"x\"", "0001", "\"x"},    {"0001=", "0001", ""},        {"0001=a", "0001", ""},
        {"0001=\"\"", "0001", ""},         {"KEY=\"upper\"", "key", ""}, {"0001=  \"padded\"  ", "0001", " \"padded\" "},
    };
    const QByteArray padding = ";" + QByteArray(64100, 'p') + "\r\n[Strings]\r\n";
    for (const Case& c : cases) {
        ASSERT_TRUE(TempEnvironment::write(file, padding + c.line + "\r\n"));
        EXPECT_EQ(readValue(file, "Strings", c.key), c.expected) << c.line.constData();
    }
}

TEST(IniWrite, CreatesFileSectionAndKey)
{
    TempEnvironment env;
    const QString file = env.root() + "/new.ini";
    ASSERT_TRUE(writeValue(file, "Language", "CurrentLanguage", "Italiano"));
    EXPECT_EQ(TempEnvironment::read(file), "[Language]\r\nCurrentLanguage=Italiano\r\n");
    ASSERT_TRUE(writeValue(file, "Other", "k", "v"));
    EXPECT_EQ(TempEnvironment::read(file), "[Language]\r\nCurrentLanguage=Italiano\r\n\r\n[Other]\r\nk=v\r\n");
}

TEST(IniWrite, ReplacesOrAddsKeepingTheRest)
{
    TempEnvironment env;
    const QString file = env.root() + "/keep.ini";
    ASSERT_TRUE(TempEnvironment::write(file, "; comment\n[language]\nCURRENTLANGUAGE = Old\nOther=1\n\n[Next]\nx=2\n"));
    ASSERT_TRUE(writeValue(file, "Language", "CurrentLanguage", QString::fromUtf8("Français")));
    EXPECT_EQ(TempEnvironment::read(file), "; comment\r\n[language]\r\nCurrentLanguage=Fran\xe7"
                                           "ais\r\nOther=1\r\n\r\n[Next]\r\nx=2\r\n");
    ASSERT_TRUE(writeValue(file, "LANGUAGE", "added", "yes"));
    EXPECT_EQ(TempEnvironment::read(file), "; comment\r\n[language]\r\nCurrentLanguage=Fran\xe7"
                                           "ais\r\nOther=1\r\nadded=yes\r\n\r\n[Next]\r\nx=2\r\n");
    EXPECT_EQ(readValue(file, "language", "currentlanguage"), QString::fromUtf8("Français"));
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files), QStringList{"keep.ini"}) << "no temporary file is left";
}

TEST(IniWrite, FailsWhereItCannotWrite)
{
    TempEnvironment env;
    ASSERT_TRUE(TempEnvironment::write(env.root() + "/plainfile", "x"));
    EXPECT_FALSE(writeValue(env.root() + "/plainfile/sub.ini", "a", "b", "c"));
    EXPECT_FALSE(writeValue(env.root() + "/missing/sub.ini", "a", "b", "c"));
    EXPECT_FALSE(writeValue("", "a", "b", "c"));
}

// A language file or the language choice that is no file, or far larger
// than any real one, reads as a missing file: every lookup fails at once.
TEST(IniRead, WhatIsNoFileOrTooLargeToBeOneReadsAsMissing)
{
    TempEnvironment env;
    const QString at = env.root() + "/";
    const QByteArray value = "[Strings]\r\n0003=\"yes\"\r\n";
    ASSERT_TRUE(TempEnvironment::write(at + "real.lng", value));
    ASSERT_TRUE(TempEnvironment::write(at + "limit.lng", value + QByteArray(zv::ini::kLargestFile - value.size(), ';')));
    ASSERT_TRUE(TempEnvironment::write(at + "huge.lng", value + QByteArray(zv::ini::kLargestFile, ';')));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at + "fifo.lng").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", at + "zero.lng"));
    ASSERT_TRUE(QFile::link(at + "nothing", at + "dangling.lng"));
    struct Case {
        const char* name;
        const char* found;
    };
    // The limit file is over 64000 bytes, so it is scanned: the value keeps
    // what the scan keeps.
    for (const Case c : {Case{"real.lng", "yes"}, Case{"limit.lng", "yes"}, Case{"huge.lng", nullptr}, Case{"fifo.lng", nullptr},
                         Case{"zero.lng", nullptr}, Case{"dangling.lng", nullptr}}) {
        bool failed = false;
        EXPECT_EQ(readValue(at + c.name, "Strings", "0003", &failed), c.found ? QString(c.found) : QString()) << c.name;
        EXPECT_EQ(failed, c.found == nullptr) << c.name;
    }
}

// Writing a value over what is no file leaves it alone and says so.
TEST(IniWrite, LeavesWhatIsNoFileAlone)
{
    TempEnvironment env;
    const QString fifo = env.root() + "/LangSetting.ini";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(writeValue(fifo, "Language", "CurrentLanguage", "English"));
    EXPECT_FALSE(writeValue(env.root(), "Language", "CurrentLanguage", "English")) << "a folder";
    const QString huge = env.root() + "/huge.ini";
    const QByteArray big(zv::ini::kLargestFile + 1, ';');
    ASSERT_TRUE(TempEnvironment::write(huge, big));
    EXPECT_FALSE(writeValue(huge, "Language", "CurrentLanguage", "English"));
    EXPECT_EQ(TempEnvironment::read(huge), big) << "a file too large to be read is not replaced";
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file refused for its size is remembered as an accepted one is: a
// window's many lookups do not open it again, nor read a byte of it, until
// it changes; changed into a good file, it is read at the next lookup.
TEST(IniRead, ARefusedFileIsLookedAtOnceUntilItChanges)
{
    TempEnvironment env;
    for (const char* name : {"English.lng", "LangSetting.ini"}) {
        SCOPED_TRACE(name);
        const QString file = env.root() + "/" + name;
        ASSERT_TRUE(TempEnvironment::write(file, "[Strings]\r\n0003=\"yes\"\r\n"));
        // 100 MB, as a sparse file: its size is all that is looked at.
        ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), off_t(100) << 20), 0);
        const zv::ReadCount before = zv::readCountOf(file);
        for (int i = 0; i < 200; ++i) {
            bool failed = false;
            EXPECT_EQ(readValue(file, "Strings", QStringLiteral("%1").arg(i % 40, 4, 10, QLatin1Char('0')), &failed), "");
            ASSERT_TRUE(failed);
        }
        const zv::ReadCount refused = zv::readCountOf(file);
        EXPECT_LE(refused.opens - before.opens, 1) << "the refused file was opened again at a lookup";
        EXPECT_EQ(refused.bytes, before.bytes) << "bytes were read of a file refused for its size";

        // Made good again (another size): read at the next lookup, then
        // again only once for many lookups.
        ASSERT_TRUE(TempEnvironment::write(file, "[Strings]\r\n0003=\"yes\"\r\n"));
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(readValue(file, "Strings", "0003"), "yes");
        const zv::ReadCount good = zv::readCountOf(file);
        EXPECT_EQ(good.opens - refused.opens, 1);
        EXPECT_GT(good.bytes, refused.bytes);

        // Refused once more after growing past the bound in place (the same
        // file, a new size): the refusal is new, and kept.
        ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), zv::ini::kLargestFile + 1), 0);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(readValue(file, "Strings", "0003"), "");
        const zv::ReadCount again = zv::readCountOf(file);
        EXPECT_EQ(again.opens - good.opens, 1);
        EXPECT_EQ(again.bytes, good.bytes);
    }
}

// A file that cannot be opened for reading (no read permission) reads as
// missing; given the permission back (a change of the file), it is read.
TEST(IniRead, AnUnreadableFileIsRefusedOnceUntilItChanges)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempEnvironment env;
    const QString file = env.root() + "/English.lng";
    ASSERT_TRUE(TempEnvironment::write(file, "[Strings]\r\n0003=\"yes\"\r\n"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(readValue(file, "Strings", "0003"), "");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readValue(file, "Strings", "0003"), "yes");
}
