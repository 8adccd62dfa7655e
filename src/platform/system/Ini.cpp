#include "platform/system/Ini.h"

#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace zv::ini {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The name of a section header line ("[name]"), or a null string when the
// line is no header.
QString sectionOf(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    const QString name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return name.isNull() ? QStringLiteral("") : name;
}

// Splits "key = value" into its trimmed key and raw value; false without '='.
bool splitPair(const QString& line, QString& key, QString& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimBlanks(line.left(eq));
    value = line.mid(eq + 1);
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString parsedValue(const QString& text, const QString& section, const QString& key)
{
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& line : splitLines(text)) {
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            if (inSection)
                break; // only the first section of that name is searched
            inSection = sameName(header, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (!splitPair(line, k, v) || !sameName(k, key))
            continue;
        v = trimBlanks(v);
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v.left(kMaxValueLength);
    }
    return QStringLiteral("");
}

QString scannedValue(const QString& text, const QString& key)
{
    for (const QString& line : splitLines(text)) {
        if (!line.startsWith(key))
            continue;
        const QString rest = line.mid(key.size() + 1);
        if (rest.size() < 2)
            return QStringLiteral("");
        return rest.mid(1, rest.size() - 2);
    }
    return QStringLiteral("");
}

} // namespace

namespace {

struct LastRead {
    QString path;
    qint64 bytes = -1;
    qint64 modified = 0;
    QString text;
};

LastRead& lastRead()
{
    static LastRead last;
    return last;
}

} // namespace

QString readValue(const QString& file, const QString& section, const QString& key, bool* failed)
{
    if (failed)
        *failed = false;
    const QString path = file.isEmpty() ? QString() : paths::resolveCaseInsensitive(file);
    QFile f(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (failed)
            *failed = true;
        return QStringLiteral("");
    }
    // The text of the file read last is kept while the file stays as it was
    // (same size, same time of change): a window's translation looks up
    // one key per control in the same language file.
    const QFileInfo info(path);
    LastRead& last = lastRead();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    if (last.path != path || last.bytes != info.size() || last.modified != modified) {
        const QByteArray bytes = f.readAll();
        last = LastRead{path, info.size(), modified, fromAnsi(bytes)};
        last.bytes = bytes.size() == info.size() ? info.size() : -1;
    }
    if (last.text.size() <= kLargestParsedFile) // one character per byte
        return parsedValue(last.text, section, key);
    return scannedValue(last.text, key);
}

bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    lastRead() = LastRead();
    if (file.isEmpty() || section.isEmpty() || key.isEmpty())
        return false;
    const QString path = paths::resolveCaseInsensitive(file);
    QString text;
    if (QFileInfo::exists(path) && !readAnsiFile(path, text))
        return false;
    QStringList lines = splitLines(text);
    const QString pair = key + u'=' + value;

    // Find the first section of that name and, in it, the key.
    qsizetype sectionLine = -1, lastPairLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString header = sectionOf(lines[i]);
        if (!header.isNull()) {
            if (sectionLine >= 0)
                break;
            if (sameName(header, section)) {
                sectionLine = i;
                lastPairLine = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        QString k, v;
        if (splitPair(lines[i], k, v)) {
            if (sameName(k, key)) {
                lines[i] = pair;
                return writeAnsiFileAtomic(path, joinCrLf(lines));
            }
            lastPairLine = i;
        } else if (!trimBlanks(lines[i]).isEmpty()) {
            lastPairLine = i;
        }
    }
    if (sectionLine >= 0) {
        lines.insert(lastPairLine + 1, pair);
    } else {
        if (!lines.isEmpty() && !trimBlanks(lines.back()).isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(pair);
    }
    return writeAnsiFileAtomic(path, joinCrLf(lines));
}

} // namespace zv::ini
