#include "platform/system/Ini.h"

#include "platform/system/AnsiText.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/stat.h>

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

// Identity of a file as the disk holds it: a file replaced (renamed over)
// or changed in place is read again.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const Identity& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<Identity> identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct Cached {
    QString path;
    Identity identity;
    std::shared_ptr<const Document> document; // null: the file was refused
};

// The few files read again and again (the language file, the language
// choice): each is read and parsed once for as long as it stays the same.
// A file refused (too large, unreadable) is remembered the same way, so a
// window's dozens of lookups do not go to the disk again for it.
constexpr size_t kCachedFiles = 4;

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

std::vector<Cached>& cache()
{
    static std::vector<Cached> c;
    return c;
}

std::shared_ptr<const Document> documentOf(const QString& path)
{
    const std::optional<Identity> id = identityOf(path);
    if (!id)
        return nullptr;
    {
        std::lock_guard lock(cacheMutex());
        for (const Cached& c : cache())
            if (c.path == path && c.identity == *id)
                return c.document;
    }
    const std::optional<QByteArray> bytes = readWholeRegularFile(path, kLargestFile);
    std::shared_ptr<const Document> doc;
    if (bytes)
        doc = std::make_shared<const Document>(Document::fromBytes(*bytes));
    // The identity read before the file: a change meanwhile is seen next time.
    std::lock_guard lock(cacheMutex());
    std::vector<Cached>& c = cache();
    std::erase_if(c, [&](const Cached& e) { return e.path == path; });
    if (c.size() >= kCachedFiles)
        c.erase(c.begin());
    c.push_back({path, *id, doc});
    return doc;
}

QString cleanValue(const QString& raw)
{
    QString v = trimBlanks(raw);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(kMaxValueLength);
}

} // namespace

Document Document::fromBytes(const QByteArray& bytes)
{
    Document d;
    d.scanned_ = bytes.size() > kLargestParsedFile;
    QStringList lines = splitLines(fromAnsi(bytes));
    if (d.scanned_) {
        d.lines_ = std::move(lines);
        return d;
    }
    // Only the first section of a name counts, and in it the first pair of
    // a key; lines before any section belong to none.
    QHash<QString, QString>* current = nullptr;
    for (const QString& line : lines) {
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            const QString name = header.toCaseFolded();
            current = d.sections_.contains(name) ? nullptr : &d.sections_[name];
            continue;
        }
        if (!current)
            continue;
        QString k, v;
        if (!splitPair(line, k, v))
            continue;
        const QString folded = k.toCaseFolded();
        if (!current->contains(folded))
            current->insert(folded, cleanValue(v));
    }
    return d;
}

QString Document::value(const QString& section, const QString& key) const
{
    if (!scanned_) {
        const auto s = sections_.constFind(section.toCaseFolded());
        if (s == sections_.cend())
            return QStringLiteral("");
        return s->value(key.toCaseFolded(), QStringLiteral(""));
    }
    std::lock_guard lock(memoMutex_);
    if (const auto m = memo_.constFind(key); m != memo_.cend())
        return *m;
    QString found = QStringLiteral("");
    for (const QString& line : lines_) {
        if (!line.startsWith(key))
            continue;
        const QString rest = line.mid(key.size() + 1);
        if (rest.size() >= 2)
            found = rest.mid(1, rest.size() - 2);
        break;
    }
    memo_.insert(key, found);
    return found;
}

QString readValue(const QString& file, const QString& section, const QString& key, bool* failed)
{
    if (failed)
        *failed = false;
    const QString path = file.isEmpty() ? QString() : paths::resolveCaseInsensitive(file);
    const std::shared_ptr<const Document> doc = path.isEmpty() ? nullptr : documentOf(path);
    if (!doc) {
        if (failed)
            *failed = true;
        return QStringLiteral("");
    }
    return doc->value(section, key);
}

bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (file.isEmpty() || section.isEmpty() || key.isEmpty())
        return false;
    const QString path = paths::resolveForWriting(file);
    QString text;
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        const std::optional<QByteArray> bytes = readWholeRegularFile(path, kLargestFile);
        if (!bytes)
            return false;
        text = fromAnsi(*bytes);
    }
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
