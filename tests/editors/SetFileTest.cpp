#include "editors/SetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using zv::CoppiaMemory;
using zv::SetFieldReader;
namespace sf = zv::setfile;

namespace {

std::vector<QString> allFields(const QString& text)
{
    SetFieldReader reader(text);
    std::vector<QString> fields;
    while (!reader.atEnd()) {
        auto f = reader.readField();
        if (!f)
            break;
        fields.push_back(*f);
    }
    return fields;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// n records "w<i>" / "/g/<i>.gif" / "/s/<i>a.wav" / "" as set-file text.
QString setOf(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("w%1\r\n/g/%1.gif\r\n/s/%1a.wav\r\n\r\n").arg(i);
    return text;
}

struct FieldCase {
    const char* name;
    QString text;
    std::vector<QString> fields;
};

} // namespace

TEST(SetFieldReader, SplitsFieldsByTheReadingRules)
{
    const std::vector<FieldCase> cases = {
        {"lines", "a\r\nb\r\n", {"a", "b"}},
        {"empty line is an empty field", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"only CR LF", "\r\n", {""}},
        {"nothing", "", {}},
        {"leading blanks skipped", "  cane\r\n\t gatto\r\n", {"cane", "gatto"}},
        {"trailing blanks kept", "tail  \r\n", {"tail  "}},
        {"blanks only", "   \r\nx\r\n", {"", "x"}},
        {"comma splits a line", "a,b\r\nc\r\n", {"a", "b", "c"}},
        {"comma at line end", "a,\r\nb\r\n", {"a", "", "b"}},
        {"comma at file end", "a,", {"a"}},
        {"quoted comma", "\"a, b\"\r\nc\r\n", {"a, b", "c"}},
        {"quoted keeps blanks", "\"  x \"\r\n", {"  x "}},
        {"after closing quote skipped", "\"ab\" junk,next\r\n", {"ab", "next"}},
        {"blanks before quote", "   \"q,r\"\r\n", {"q,r"}},
        {"empty quotes", "\"\"\r\nz\r\n", {"", "z"}},
        {"quote inside a field is text", "ab\"c\r\n", {"ab\"c"}},
        {"unclosed quote runs to the end", "\"open\r\nrest\r\n", {"open\r\nrest\r\n"}},
        {"last line without CR LF", "a\r\nb", {"a", "b"}},
        {"LF and CR alone end lines", "a\nb\rc\r\n", {"a", "b", "c"}},
        {"windows path", "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\a.gif\r\n",
         {"C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\a.gif"}},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(allFields(c.text), c.fields) << c.name;
}

TEST(SetFieldReader, AReadAtTheEndFindsNoField)
{
    SetFieldReader reader("a\r\n");
    EXPECT_EQ(reader.readField(), QString("a"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readField().has_value());
}

TEST(SetFile, ReadCountCountsTwoFieldReads)
{
    const struct {
        const char* name;
        QString text;
        int count;
    } cases[] = {
        {"empty file", "", 0},
        {"one pair", setOf(1), 2},
        {"three pairs", setOf(3), 6},
        {"no CR LF at the end", setOf(2).chopped(2), 4},
        {"a last read with one field counts", "a\r\nb\r\nc\r\nd\r\ne\r\n", 3},
        {"a comma adds a field", "a,b\r\nc\r\nd\r\n\r\n", 3},
        {"a quoted comma does not", "\"a,b\"\r\nc\r\nd\r\n\r\n", 2},
        {"trailing empty line is a field", "a\r\nb\r\nc\r\nd\r\n\r\n", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sf::readCount(c.text), c.count) << c.name;
}

TEST(SetFile, ReadCountOfFilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(sf::readCountOfFile(dir.filePath("missing.kgg")).has_value());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kgg"));
    EXPECT_FALSE(sf::readCountOfFile(dir.filePath("folder.kgg")).has_value());

    writeBytes(dir.filePath("five.kgg"), sf::encode({{"a", "b", "", ""}, {"c", "d", "", ""}, {"e", "f", "", ""},
                                                     {"g", "h", "", ""}, {"i", "j", "k", "l"}})
                                             .value());
    EXPECT_EQ(sf::readCountOfFile(dir.filePath("five.kgg")), 10);
}

TEST(SetFile, RecordsOfFourFields)
{
    const sf::Records r = sf::readRecords("Cane\r\n/g/cane.gif\r\n/s/cane.wav\r\n\r\n"
                                          "gatto\r\n/g/gatto.gif\r\n\r\n/s/miao.wav\r\n",
                                          sf::kBoardRecords);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0], (CoppiaMemory{"Cane", "/g/cane.gif", "/s/cane.wav", ""}));
    EXPECT_EQ(r.records[1], (CoppiaMemory{"gatto", "/g/gatto.gif", "", "/s/miao.wav"}));
    EXPECT_FALSE(r.moreInFile);
}

TEST(SetFile, ALastRecordCutShortReadsItsMissingFieldsAsEmpty)
{
    for (int extraLines = 1; extraLines <= 3; ++extraLines) {
        QString text = setOf(2);
        const QString extra[] = {"x", "/g/x.gif", "/s/x.wav"};
        for (int i = 0; i < extraLines; ++i)
            text += extra[i] + "\r\n";
        const sf::Records r = sf::readRecords(text, sf::kBoardRecords);
        ASSERT_EQ(r.records.size(), 3u) << extraLines;
        const CoppiaMemory& last = r.records[2];
        EXPECT_EQ(last.PrimoElemento, "x");
        EXPECT_EQ(last.SecondoElemento, extraLines >= 2 ? "/g/x.gif" : "");
        EXPECT_EQ(last.PrimoSuono, extraLines >= 3 ? "/s/x.wav" : "");
        EXPECT_EQ(last.SecondoSuono, "");
        EXPECT_FALSE(r.moreInFile);
    }
}

TEST(SetFile, ABoardReadsAtMostTheFirst1001Records)
{
    const sf::Records exact = sf::readRecords(setOf(1001), sf::kBoardRecords);
    EXPECT_EQ(exact.records.size(), 1001u);
    EXPECT_FALSE(exact.moreInFile);

    const sf::Records more = sf::readRecords(setOf(1005), sf::kBoardRecords);
    ASSERT_EQ(more.records.size(), 1001u);
    EXPECT_TRUE(more.moreInFile);
    EXPECT_EQ(more.records.front().PrimoElemento, "w0");
    EXPECT_EQ(more.records.back(), (CoppiaMemory{"w1000", "/g/1000.gif", "/s/1000a.wav", ""}));
}

TEST(SetFile, WriterWritesFourCrLfLinesPerPairInWindows1252)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("set.kpg");
    const std::vector<CoppiaMemory> set = {
        {QString::fromUtf8("città"), "/home/u/gif/città.gif", "/home/u/suoni/a.wav", ""},
        {QString::fromUtf8("perché"), "", "", "/s/b.wav"},
    };
    ASSERT_TRUE(sf::write(path, set).ok());
    EXPECT_EQ(fileBytes(path), QByteArray("citt\xE0\r\n/home/u/gif/citt\xE0.gif\r\n/home/u/suoni/a.wav\r\n\r\n"
                                          "perch\xE9\r\n\r\n\r\n/s/b.wav\r\n"));
}

TEST(SetFile, RoundTripKeepsEveryWritableField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("round.kps");
    const std::vector<CoppiaMemory> set = {
        {QString::fromUtf8("è là"), QString::fromUtf8("/dati/swf/caffè.swf"), "/s/1.wav", "/s/2.wav"},
        {"", "", "/s/only-sound.wav", ""},
        {"uno, due", "/dati/swf/a,b.swf", "", ""},       // commas come back whole
        {"trailing ", "a\"b", "", ""},                   // trailing blank, inner quote
        {QString::fromUtf8("€ œ Ÿ"), "x", "", ""},
    };
    ASSERT_TRUE(sf::write(path, set).ok());
    const auto back = sf::readRecordsOfFile(path, sf::kBoardRecords);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->records, set);
    EXPECT_EQ(sf::readCountOfFile(path), 10);
}

TEST(SetFile, AWordThatBeginsWithBlanksComesBackWithoutThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("blank.kpg");
    ASSERT_TRUE(sf::write(path, {{"   mela", "/g/mela.gif", "", ""}}).ok());
    EXPECT_EQ(sf::readRecordsOfFile(path, 100)->records.at(0).PrimoElemento, "mela");
}

TEST(SetFile, NoPairsGiveAnEmptyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("empty.kgg");
    writeBytes(path, "old contents\r\n");
    ASSERT_TRUE(sf::write(path, {}).ok());
    EXPECT_EQ(fileBytes(path), QByteArray());
    EXPECT_EQ(sf::readCountOfFile(path), 0);
    EXPECT_TRUE(sf::readRecordsOfFile(path, 100)->records.empty());
}

TEST(SetFile, WritingOverAFileReplacesItWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("set.kss");
    writeBytes(path, setOf(20).toLatin1());
    ASSERT_TRUE(sf::write(path, {{"/a.swf", "/b.swf", "", ""}}).ok());
    EXPECT_EQ(fileBytes(path), QByteArray("/a.swf\r\n/b.swf\r\n\r\n\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.kss"}) << "no temporary file left";
}

TEST(SetFile, FieldsThatCannotReadBackAreRefusedAndNothingIsWritten)
{
    const struct {
        const char* name;
        QString field;
    } bad[] = {
        {"line break", "a\r\nb"},
        {"line feed", "a\nb"},
        {"starts with a quote", "\"ciao\""},
        {"blanks then a quote", "  \"x"},
        {"comma and quote", "a,\"b"},
        {"not in Windows-1252", QString::fromUtf8("Жук")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("set.kpg");
    writeBytes(path, "old\r\n");
    for (const auto& b : bad) {
        EXPECT_FALSE(sf::isWritableField(b.field)) << b.name;
        const sf::WriteResult r = sf::write(path, {{"ok", "ok", "", ""}, {"ok", "", "", b.field}});
        EXPECT_EQ(r.status, sf::WriteResult::Status::FieldNotWritable) << b.name;
        EXPECT_EQ(r.failedRecord, 1) << b.name;
        EXPECT_EQ(r.failedField, 4) << b.name;
        EXPECT_EQ(fileBytes(path), QByteArray("old\r\n")) << b.name;
    }
    for (const QString& good : {QString("a\"b"), QString("a,b"), QString("  x"), QString(""), QString::fromUtf8("perché")})
        EXPECT_TRUE(sf::isWritableField(good)) << good.toStdString();
}

TEST(SetFile, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("no-such-folder/set.kgg");
    const sf::WriteResult r = sf::write(path, {{"a", "b", "", ""}});
    EXPECT_EQ(r.status, sf::WriteResult::Status::CannotWrite);
    EXPECT_FALSE(QFile::exists(path));
}
