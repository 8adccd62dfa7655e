/*
 * Maps Windows-1252 bytes to QString and back, one character at a time, through the windows1252
 * table. It reads a whole file into such text and writes text back through writeFileAtomic.
 * splitLines and joinCrLf turn text into lines and lines back into CR LF text.
 */
#include "platform/system/AnsiText.h"

#include "platform/system/RegularFile.h"
#include "platform/system/Windows1252Table.h"

namespace zv {

QString fromAnsi(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = windows1252::charOf(static_cast<unsigned char>(b));
    return text;
}

QByteArray toAnsi(const QString& text)
{
    // The buffer is sized for one byte per UTF-16 unit, but a surrogate pair yields one byte from
    // two units, so the unused end is cut off below: "a" plus an emoji is 3 units and gives the 2
    // bytes "a?".
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    for (; c < end; ++c) {
        if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate())
            ++c; // one character outside the code page
        *o++ = c->isSurrogate() ? '?' : windows1252::byteOf(*c).value_or('?');
    }
    out.truncate(o - out.constData());
    return out;
}

bool readAnsiFile(const QString& path, QString& text, qint64 maxBytes)
{
    const std::optional<QByteArray> bytes = readWholeRegularFile(path, maxBytes);
    if (!bytes)
        return false;
    text = fromAnsi(*bytes);
    return true;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            // CR LF counts as one line end: "a\r\n\r\nb" gives "a", "", "b".
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

bool writeAnsiFileAtomic(const QString& path, const QString& text) { return writeFileAtomic(path, toAnsi(text)); }

QString joinCrLf(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

} // namespace zv
