/*
 * Checks the Windows-1252 conversion between QString and bytes, the splitting of text into lines
 * and their joining with CRLF, and the atomic writing and reading of files in that encoding. Each
 * character outside the code page becomes exactly one question mark, and a surrogate pair counts
 * as one character. The file test works inside a TempEnvironment scratch root.
 */
#include "platform/system/AnsiText.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

using zv::test::TempEnvironment;

TEST(AnsiText, Windows1252BothWays)
{
    const QString text = QString::fromUtf8("Perché € ß");
    const QByteArray bytes = zv::toAnsi(text);
    EXPECT_EQ(bytes, QByteArray("Perch\xe9 \x80 \xdf"));
    EXPECT_EQ(zv::fromAnsi(bytes), text);
    // The middle character has no byte in the code page, so it becomes a single question mark.
    EXPECT_EQ(zv::toAnsi(QString::fromUtf8("a\u4e2db")), QByteArray("a?b")) << "characters outside the code page";
}

TEST(AnsiText, SplitLines)
{
    // Any of CRLF, LF or CR ends a line, and a final break adds no empty line, so empty text gives
    // no lines and a lone CRLF gives one empty line.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::splitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(AnsiText, JoinEndsEveryLineWithCrLf)
{
    EXPECT_EQ(zv::joinCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(zv::joinCrLf({}), "");
}

TEST(AnsiText, AtomicWriteAndRead)
{
    TempEnvironment env;
    const QString file = env.root() + "/f.txt";
    // The old contents are longer than the new, so a tail left over from a partial overwrite would
    // show in the read below.
    ASSERT_TRUE(TempEnvironment::write(file, "old content that is longer"));
    ASSERT_TRUE(zv::writeAnsiFileAtomic(file, QString::fromUtf8("città\r\n")));
    EXPECT_EQ(TempEnvironment::read(file), QByteArray("citt\xe0\r\n"));
    QString back;
    ASSERT_TRUE(zv::readAnsiFile(file, back, 1 << 20));
    EXPECT_EQ(back, QString::fromUtf8("città\r\n"));
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files), QStringList{"f.txt"});

    EXPECT_FALSE(zv::writeAnsiFileAtomic(env.root() + "/missing/f.txt", "x"));
    EXPECT_FALSE(zv::readAnsiFile(env.root() + "/missing/f.txt", back, 1 << 20));
}

TEST(AnsiText, EveryByteHasItsCharacterAndOneQuestionMarkStandsForEachMissingCharacter)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(zv::toAnsi(zv::fromAnsi(all)), all);
    EXPECT_EQ(zv::fromAnsi("\x80\x9f\xe0"), QString::fromUtf8("\u20ac\u0178\u00e0"));
    EXPECT_EQ(zv::toAnsi(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b")) << "a surrogate pair is one character";
    EXPECT_EQ(zv::toAnsi(QString(QChar(0xD800)) + u'x'), QByteArray("?x")) << "a lone surrogate";
    EXPECT_EQ(zv::toAnsi(QString()), QByteArray());
}
