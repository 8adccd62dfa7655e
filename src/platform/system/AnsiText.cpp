#include "platform/system/AnsiText.h"

#include "platform/system/Windows1252Table.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zv {

namespace {

// Qt offers the code page through ICU or its own codecs; a build with
// neither falls back to the built-in table.
bool qtHasWindows1252()
{
    static const bool has = QStringDecoder("windows-1252").isValid() && QStringEncoder("windows-1252").isValid();
    return has;
}

} // namespace

QString fromAnsi(const QByteArray& bytes)
{
    if (!qtHasWindows1252()) {
        QString text;
        text.reserve(bytes.size());
        for (char b : bytes)
            text.append(windows1252::charOf(static_cast<unsigned char>(b)));
        return text;
    }
    QStringDecoder decoder("windows-1252");
    return decoder(bytes);
}

QByteArray toAnsi(const QString& text)
{
    if (!qtHasWindows1252()) {
        QByteArray out;
        out.reserve(text.size());
        for (QChar c : text)
            out.append(windows1252::byteOf(c).value_or('?'));
        return out;
    }
    QStringEncoder encoder("windows-1252", QStringEncoder::Flag::Default);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QByteArray b = encoder(QString(c));
        if (encoder.hasError() || b.isEmpty()) {
            out.append('?');
            // The error flag outlives resetState(): start a fresh encoder.
            encoder = QStringEncoder("windows-1252", QStringEncoder::Flag::Default);
        } else {
            out.append(b);
        }
    }
    return out;
}

bool readAnsiFile(const QString& path, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = fromAnsi(f.readAll());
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

bool writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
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
