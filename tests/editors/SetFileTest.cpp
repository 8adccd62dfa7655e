/*
 * These tests check how set files are read and written. SetFieldReader splits text into fields by
 * line ends, commas and quotes. readCount counts reads of two fields each, and readRecords groups
 * every four fields into a CoppiaMemory up to a bound, setting moreInFile when more lies beyond
 * it. write stores each pair as four CR LF lines in Windows-1252 and replaces the old file whole,
 * but first refuses any field that could not be read back. The file readers stop at their bound
 * even on huge or endless input, and refuse anything that is not a regular file.
 */
#include "editors/SetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using zv::CoppiaMemory;
using zv::SetFieldReader;
namespace sf = zv::setfile;

namespace {

// Collects every field in order; the break stops the loop if readField ever yields nothing while
// atEnd is still false, which would otherwise spin forever.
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

// An unopenable file gives the marker "<missing>" rather than an empty array, so it can never pass
// for the empty file that NoPairsGiveAnEmptyFile expects.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// ASSERT_TRUE here returns only from this helper, so a failed open marks the test failed while the
// calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// n records "w<i>" / "/g/<i>.gif" / "/s/<i>a.wav" / "" as set-file text.
QString setOf(int n)
{
    // Each record is four lines, the last one empty; setOf(1) is
    // "w0\r\n/g/0.gif\r\n/s/0a.wav\r\n\r\n", twelve fields for setOf(3).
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
    // The table pins edge rules: a comma before CR LF gives an empty field but a comma at the very
    // end of the text gives none, leading blanks go but trailing ones stay, and an unclosed quote
    // takes everything to the end, line ends included.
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
        {"windows path",
         "C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\a.gif\r\n",
         {"C:\\ImpostazioniProgrammiTevra\\brivale\\dati\\gif\\a.gif"}},
    };
    // The case name is streamed so a failure says which row broke.
    for (const FieldCase& c : cases)
        EXPECT_EQ(allFields(c.text), c.fields) << c.name;
}

TEST(SetFieldReader, AReadAtTheEndFindsNoField)
{
    // Reading past the end gives no value at all, which keeps the end apart from an empty field
    // such as the one "\r\n" yields.
    SetFieldReader reader("a\r\n");
    EXPECT_EQ(reader.readField(), QString("a"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readField().has_value());
}

TEST(SetFile, ReadCountCountsTwoFieldReads)
{
    // A last read holding a single field still counts: five lines a..e give two full reads and one
    // with "e" alone, so 3; setOf(2).chopped(2) drops only the final empty line, leaving seven
    // fields and so 4 reads.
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
    // A missing path and a folder both give no value, not zero.
    EXPECT_FALSE(sf::readCountOfFile(dir.filePath("missing.kgg"), 24).has_value());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.kgg"));
    EXPECT_FALSE(sf::readCountOfFile(dir.filePath("folder.kgg"), 24).has_value());

    // Five encoded records are twenty fields, ten reads, below the bound 24, so the whole count 10
    // comes back.
    writeBytes(dir.filePath("five.kgg"),
               sf::encode({{"a", "b", "", ""}, {"c", "d", "", ""}, {"e", "f", "", ""}, {"g", "h", "", ""}, {"i", "j", "k", "l"}})
                   .value());
    EXPECT_EQ(sf::readCountOfFile(dir.filePath("five.kgg"), 24), 10);
}

TEST(SetFile, RecordsOfFourFields)
{
    // The blank third line of the second record keeps its place, so the sound lands in
    // SecondoSuono and not in PrimoSuono.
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
    // Adds one, two or three lines of a third record; each missing field must read back empty and
    // nothing may be reported beyond.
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

// Exactly 1001 records fill the board with nothing left over; with 1005 the first 1001 are kept,
// ending at index 1000, "w1000", and moreInFile is set.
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
    // In Windows-1252 "à" is the single byte E0 and "é" is E9, and empty fields still take their
    // own CR LF line.
    EXPECT_EQ(fileBytes(path), QByteArray("citt\xE0\r\n/home/u/gif/citt\xE0.gif\r\n/home/u/suoni/a.wav\r\n\r\n"
                                          "perch\xE9\r\n\r\n\r\n/s/b.wav\r\n"));
}

// Commas, an inner quote, a trailing blank and Windows-1252 symbols all survive the round trip;
// five records make twenty fields, so the count with bound 24 is 10.
TEST(SetFile, RoundTripKeepsEveryWritableField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("round.kps");
    const std::vector<CoppiaMemory> set = {
        {QString::fromUtf8("è là"), QString::fromUtf8("/dati/swf/caffè.swf"), "/s/1.wav", "/s/2.wav"},
        {"", "", "/s/only-sound.wav", ""},
        {"uno, due", "/dati/swf/a,b.swf", "", ""}, // commas come back whole
        {"trailing ", "a\"b", "", ""},             // trailing blank, inner quote
        {QString::fromUtf8("€ œ Ÿ"), "x", "", ""},
    };
    ASSERT_TRUE(sf::write(path, set).ok());
    const auto back = sf::readRecordsOfFile(path, sf::kBoardRecords);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->records, set);
    EXPECT_EQ(sf::readCountOfFile(path, 24), 10);
}

// write accepts the leading blanks (see the good fields checked below), but the reader skips them,
// so the word comes back shortened.
TEST(SetFile, AWordThatBeginsWithBlanksComesBackWithoutThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("blank.kpg");
    ASSERT_TRUE(sf::write(path, {{"   mela", "/g/mela.gif", "", ""}}).ok());
    EXPECT_EQ(sf::readRecordsOfFile(path, 100)->records.at(0).PrimoElemento, "mela");
}

// Writing no pairs truncates old contents to zero bytes, which then read as zero reads and no
// records.
TEST(SetFile, NoPairsGiveAnEmptyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("empty.kgg");
    writeBytes(path, "old contents\r\n");
    ASSERT_TRUE(sf::write(path, {}).ok());
    EXPECT_EQ(fileBytes(path), QByteArray());
    EXPECT_EQ(sf::readCountOfFile(path, 24), 0);
    EXPECT_TRUE(sf::readRecordsOfFile(path, 100)->records.empty());
}

// Twenty old records give way to one; the folder listing checks that only the target file remains
// after writing.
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

// Each bad field sits in the fourth place of the second record, so failedRecord 1 and failedField
// 4 show records counted from zero and fields from one; the old file must be untouched after every
// refusal.
TEST(SetFile, FieldsThatCannotReadBackAreRefusedAndNothingIsWritten)
{
    const struct {
        const char* name;
        QString field;
    } bad[] = {
        {"line break", "a\r\nb"},         {"line feed", "a\nb"},        {"starts with a quote", "\"ciao\""},
        {"blanks then a quote", "  \"x"}, {"comma and quote", "a,\"b"}, {"not in Windows-1252", QString::fromUtf8("Жук")},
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

// A path inside a missing folder reports CannotWrite and leaves no file behind.
TEST(SetFile, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("no-such-folder/set.kgg");
    const sf::WriteResult r = sf::write(path, {{"a", "b", "", ""}});
    EXPECT_EQ(r.status, sf::WriteResult::Status::CannotWrite);
    EXPECT_FALSE(QFile::exists(path));
}

namespace {

// Processor time of this process only, so waiting on the disk or on other programs does not count
// toward the time limits below.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// `head` followed by a hole of `size` bytes that reads as NUL bytes and
// takes no room on the disk: a file far bigger than any real set.
void writeHugeFile(const QString& path, const QByteArray& head, qint64 size)
{
    writeBytes(path, head);
    // truncate grows the file to size bytes; the part past head reads as NUL bytes without being
    // written out, e.g. 256 << 20 is 268435456 bytes.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
}

} // namespace

TEST(SetFile, ReadCountStopsOnceItKnowsAndCountsWhatItNeedsAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("many.kgg");
    writeBytes(path, setOf(3000).toLatin1());
    struct Case {
        int enough;
        int count;
    };
    // setOf(3000) holds 12000 fields, 6000 reads; a bound at or under that is returned as it
    // stands, while 7000 reads the whole file and gets 6000.
    for (const Case c : {Case{4, 4}, Case{24, 24}, Case{6000, 6000}, Case{7000, 6000}})
        EXPECT_EQ(sf::readCountOfFile(path, c.enough), c.count) << c.enough;

    const QString small = dir.filePath("small.kgg");
    writeBytes(small, setOf(5).toLatin1());
    // setOf(5) has ten reads, so a bound of 12 returns the true 10 and a bound of 8 stops at 8.
    EXPECT_EQ(sf::readCountOfFile(small, 12), 10) << "a set too small for the board";
    EXPECT_EQ(sf::readCountOfFile(small, 8), 8);
}

// A set of 256 MB (12 pairs, then a hole): the menu, a board and an editor
// read only the start they need, which takes a few milliseconds of
// processor time where the whole file would take far more than a second.
TEST(SetFile, AHugeSetIsReadOnlyAsFarAsItsReaderNeeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("huge.kgg");
    // 1200 records of text, then NUL bytes up to 256 MB; each reader must stop long before the
    // hole's end.
    writeHugeFile(path, setOf(1200).toLatin1(), qint64(256) << 20);
    const double start = processorSeconds();
    EXPECT_EQ(sf::readCountOfFile(path, 24), 24);
    const auto board = sf::readRecordsOfFile(path, sf::kBoardRecords);
    const auto editor = sf::readRecordsOfFile(path, 100);
    const double spent = processorSeconds() - start;
    ASSERT_TRUE(board && editor);
    EXPECT_EQ(board->records.size(), 1001u);
    EXPECT_EQ(board->records.back().PrimoElemento, "w1000");
    EXPECT_TRUE(board->moreInFile);
    EXPECT_EQ(editor->records.size(), 100u);
    EXPECT_TRUE(editor->moreInFile);
    // The limit is on processor time, so a slow disk cannot fail it but scanning the whole hole
    // would.
    EXPECT_LT(spent, 0.25) << "the readers went on past what they needed";
}

// Garbage without a line end, a link to /dev/zero, a FIFO: a reader reads
// at most its bound of a file, and never opens what is not a file.
TEST(SetFile, AFileWithoutLineEndsIsReadOnlyUpToItsBoundAndNoFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString line = dir.filePath("one-line.kgg");
    // A single "x" and then NUL bytes with no line end anywhere: the whole file is one field, so
    // the count is 1.
    writeHugeFile(line, "x", qint64(256) << 20);
    const double start = processorSeconds();
    const std::optional<int> count = sf::readCountOfFile(line, 24);
    const auto editor = sf::readRecordsOfFile(line, 100);
    const double spent = processorSeconds() - start;
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->records.size(), 1u);
    // The one field read is bounded by four fields per record times 100 records times
    // kLongestLine, plus one.
    EXPECT_LE(editor->records[0].PrimoElemento.size(), 4 * 100 * sf::kLongestLine + 1);
    EXPECT_TRUE(editor->moreInFile) << "the file was not read to its end";
    EXPECT_LT(spent, 0.5);

    // A FIFO without a writer would block any reader that opened it, and the link to /dev/zero
    // never ends; both must come back with no value, which also shows neither hangs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.kgg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.kgg")));
    for (const char* name : {"fifo.kgg", "zero.kgg"}) {
        EXPECT_FALSE(sf::readCountOfFile(dir.filePath(name), 24)) << name;
        EXPECT_FALSE(sf::readRecordsOfFile(dir.filePath(name), sf::kBoardRecords)) << name;
    }
}
