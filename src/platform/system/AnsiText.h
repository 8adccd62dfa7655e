#pragma once
// Text files in the Windows "ANSI" code page (Windows-1252) with CR LF line
// ends, read and written whole.
#include "platform/system/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv {

// Both directions work in one pass over a buffer of the final size.
QString fromAnsi(const QByteArray& bytes);
// Characters outside Windows-1252 become '?' (one for each character, also
// for one written as a surrogate pair).
QByteArray toAnsi(const QString& text);

// Reads a whole file of at most `maxBytes` bytes; false when it is not a
// regular file, cannot be read, or is larger.
bool readAnsiFile(const QString& path, QString& text, qint64 maxBytes);

// Splits text at CR LF, lone LF or lone CR. A last line without a line end
// counts as a line; a final line end adds no empty line.
QStringList splitLines(const QString& text);

// The text in Windows-1252 through the program's one writer (AtomicFile):
// the old file stays as it was unless the new one was written whole.
bool writeAnsiFileAtomic(const QString& path, const QString& text);

// Lines joined, each followed by CR LF.
QString joinCrLf(const QStringList& lines);

} // namespace zv
