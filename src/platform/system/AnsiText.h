#pragma once
// Text files in the Windows "ANSI" code page (Windows-1252) with CR LF line
// ends, read and written whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv {

QString fromAnsi(const QByteArray& bytes);
// Characters outside Windows-1252 become '?'.
QByteArray toAnsi(const QString& text);

// Reads a whole file; false when it cannot be opened.
bool readAnsiFile(const QString& path, QString& text);

// Splits text at CR LF, lone LF or lone CR. A last line without a line end
// counts as a line; a final line end adds no empty line.
QStringList splitLines(const QString& text);

// Writes the whole text to a temporary file beside `path` and renames it
// over `path`, so a failure never leaves half a file. False on failure.
bool writeFileAtomic(const QString& path, const QByteArray& bytes);
bool writeAnsiFileAtomic(const QString& path, const QString& text);

// Lines joined, each followed by CR LF.
QString joinCrLf(const QStringList& lines);

} // namespace zv
