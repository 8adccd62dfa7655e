/*
 * Checks both directions of the zv::windows1252 table. charOf turns a byte into a QChar, and
 * byteOf turns a QChar back into an optional byte that is empty when the character has no code.
 * The first test pins a few known pairs. The second compares every byte, and every character from
 * U+0001 below U+3000, against Qt's own codec when this Qt has one.
 */
#include "platform/system/Windows1252Table.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace w = zv::windows1252;

TEST(Windows1252Table, KnownCharacters)
{
    EXPECT_EQ(w::charOf(0xE8), QChar(u'è'));
    EXPECT_EQ(w::charOf(0x80), QChar(u'€'));
    EXPECT_EQ(w::charOf(0x9F), QChar(u'Ÿ'));
    EXPECT_EQ(w::charOf(0x41), QChar(u'A'));
    EXPECT_EQ(w::byteOf(u'à'), '\xE0');
    EXPECT_EQ(w::byteOf(u'œ'), '\x9C');
    EXPECT_FALSE(w::byteOf(u'Ж').has_value());
    EXPECT_FALSE(w::byteOf(QChar(0x80)).has_value()) << "byte 80 is the euro sign, not U+0080";
}

// The table stands in for Qt's codec on builds without one, so it must give
// the same bytes and characters wherever Qt has the codec.
TEST(Windows1252Table, AgreesWithQtsCodec)
{
    if (!QStringDecoder("windows-1252").isValid())
        GTEST_SKIP() << "this Qt has no windows-1252 codec; the table is the only one";

    // Each byte gets its own decoder, so no state left by the previous byte can change the result.
    // The third check also requires an exact round trip, byteOf(charOf(b)) == b, for all 256
    // bytes.
    for (int b = 0; b < 256; ++b) {
        QStringDecoder decoder("windows-1252");
        const QString fromQt = decoder(QByteArray(1, static_cast<char>(b)));
        ASSERT_EQ(fromQt.size(), 1) << "byte " << b;
        EXPECT_EQ(fromQt[0], w::charOf(static_cast<unsigned char>(b))) << "byte " << b;
        EXPECT_EQ(w::byteOf(w::charOf(static_cast<unsigned char>(b))), static_cast<char>(b)) << "byte " << b;
    }
    // Qt's encoder reporting an error must match the table giving no byte. ASSERT stops the loop
    // at the first disagreement. When both give a byte, the bytes must be equal.
    for (char16_t c = 1; c < 0x3000; ++c) {
        QStringEncoder encoder("windows-1252");
        const QByteArray fromQt = encoder(QString(QChar(c)));
        const auto fromTable = w::byteOf(QChar(c));
        ASSERT_EQ(!encoder.hasError(), fromTable.has_value()) << "U+" << std::hex << int(c);
        if (fromTable) {
            EXPECT_EQ(fromQt, QByteArray(1, *fromTable)) << "U+" << std::hex << int(c);
        }
    }
}
