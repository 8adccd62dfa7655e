/*
 * Checks the windows-1252 conversion by comparing the plain encode/decode pair with the
 * encodeWithTable/decodeWithTable pair. Encoding returns an optional that is empty when any
 * character of the text has no byte in the code page.
 */
#include "editors/Windows1252.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace w = zv::windows1252;

TEST(Windows1252, ItalianLettersAndTheEuroSign)
{
    const QString text = QString::fromUtf8("città è così €");
    const auto bytes = w::encode(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("citt\xE0 \xE8 cos\xEC \x80"));
    EXPECT_EQ(w::decode(*bytes), text);
}

TEST(Windows1252, CharactersOutsideTheCodePageAreRefused)
{
    // Each literal is UTF-8 input that must be refused. The last one has an encodable letter in
    // front, so a single foreign character refuses the whole string.
    for (const char* s : {"\xD0\x96", "\xE2\x86\x92", "\xF0\x9F\x98\x80", "a\xC4\x8D"}) {
        EXPECT_FALSE(w::encode(QString::fromUtf8(s)).has_value()) << s;
        EXPECT_FALSE(w::encodeWithTable(QString::fromUtf8(s)).has_value()) << s;
    }
}

// The built-in table must agree with Qt's codec wherever Qt has one, so the
// program reads and writes the same bytes on every Qt build.
TEST(Windows1252, BuiltInTableAgreesWithQt)
{
    // Without this codec the other pair has nothing to be compared with, so the test skips rather
    // than fails.
    if (!QStringDecoder("windows-1252").isValid())
        GTEST_SKIP() << "this Qt has no windows-1252 codec; the table is the only one";

    // The table must decode each of the 256 single bytes as the reference does, and re-encoding
    // must return the same byte.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        EXPECT_EQ(w::decodeWithTable(byte), w::decode(byte)) << "byte " << b;
        const auto back = w::encodeWithTable(w::decodeWithTable(byte));
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, byte) << "byte " << b;
    }
    // Every code unit from 1 up to 0x2FFF must get the same verdict from both encoders, and the
    // same byte when it fits.
    for (char16_t c = 1; c < 0x3000; ++c) {
        const QString one(QChar{c});
        const auto qt = w::encode(one);
        const auto table = w::encodeWithTable(one);
        ASSERT_EQ(qt.has_value(), table.has_value()) << "U+" << std::hex << int(c);
        if (qt) {
            EXPECT_EQ(*qt, *table) << "U+" << std::hex << int(c);
        }
    }
}
