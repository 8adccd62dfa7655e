/*
 * Converts between bytes and Windows-1252 text, through Qt's codec when the build offers one and
 * otherwise through a built-in table whose only entries are the characters of bytes 80 to 9F.
 */
#include "editors/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zv::windows1252 {

namespace {

constexpr const char* kCodecName = "windows-1252";

// Characters of the bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// The codec is used only when both directions are available; the check runs once and its result is
// kept for later calls.
bool qtHasCodec()
{
    static const bool has = QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid();
    return has;
}

std::optional<char> byteOf(char16_t c)
{
    // Below 80 and from A0 to FF a character's value is its byte; anything else is searched in the
    // table, so U+0080, absent from it, gives nothing, and a UTF-16 surrogate half never matches.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

QString decodeWithTable(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(QChar(u >= 0x80 && u < 0xA0 ? kHighControls[u - 0x80] : char16_t(u)));
    }
    return text;
}

std::optional<QByteArray> encodeWithTable(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto b = byteOf(c.unicode());
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    if (!qtHasCodec())
        return decodeWithTable(bytes);
    QStringDecoder decoder(kCodecName);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encode(QStringView text)
{
    if (!qtHasCodec())
        return encodeWithTable(text);
    QStringEncoder encoder(kCodecName);
    QByteArray bytes = encoder.encode(text);
    // A character the codec cannot encode gives nothing, as in the table path.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace zv::windows1252
