#pragma once
// The Windows-1252 code page as a table: what the ANSI text helpers use when
// this Qt build has no "windows-1252" codec.
#include <QChar>

#include <optional>

namespace zv::windows1252 {

// The character of a byte. The five bytes that the code page leaves
// unassigned (81, 8D, 8F, 90, 9D) give the control characters of the same
// number, as Windows reads them.
QChar charOf(unsigned char byte);

// The byte of a character; nothing when the code page has none.
std::optional<char> byteOf(QChar c);

} // namespace zv::windows1252
