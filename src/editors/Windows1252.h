// Windows-1252 ("ANSI") text, the encoding of the memory-set files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace zv::windows1252 {

// Bytes to text. Every byte has a character: the five bytes that Windows-1252
// leaves unassigned (81, 8D, 8F, 90, 9D) become the control characters of the
// same number, as Windows itself reads them.
QString decode(QByteArrayView bytes);

// Text to bytes; nothing when a character has no Windows-1252 byte.
std::optional<QByteArray> encode(QStringView text);

// The built-in table behind decode and encode when the Qt build offers no
// "windows-1252" codec. Exposed so that it can be checked against Qt's.
QString decodeWithTable(QByteArrayView bytes);
std::optional<QByteArray> encodeWithTable(QStringView text);

} // namespace zv::windows1252
