// libFuzzer entry: arbitrary bytes as an INI or language file. The reader
// (parsed once and answered from memory) must give, for every section and key
// the file names and a few fixed ones, exactly what a plain reading of the
// text by the same rules gives, line by line, for each lookup.
#include "platform/system/AnsiText.h"
#include "platform/system/Ini.h"

#include <cstdint>
#include <cstdlib>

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

QString sectionOf(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    const QString name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return name.isNull() ? QStringLiteral("") : name;
}

// The rules read straight off the text for one lookup.
QString reference(const QByteArray& bytes, const QStringList& lines, const QString& section, const QString& key)
{
    if (bytes.size() > zv::ini::kLargestParsedFile) {
        for (const QString& line : lines) {
            if (!line.startsWith(key))
                continue;
            const QString rest = line.mid(key.size() + 1);
            return rest.size() < 2 ? QString() : rest.mid(1, rest.size() - 2);
        }
        return {};
    }
    bool inSection = false;
    for (const QString& line : lines) {
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            if (inSection)
                break;
            inSection = header.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || trimBlanks(line.left(eq)).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString v = trimBlanks(line.mid(eq + 1));
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v.left(zv::ini::kMaxValueLength);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Small inputs reach the line scan of large files too: the first byte
    // chooses, and padding lines make the file large.
    if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes[0]) & 0x80) && bytes.size() < 4096) {
        const QByteArray pad = "\r\n" + QByteArray(zv::ini::kLargestParsedFile, '#');
        bytes += pad;
    }
    const zv::ini::Document doc = zv::ini::Document::fromBytes(bytes);

    QStringList sections{QStringLiteral("Strings"), QStringLiteral("Language"), QString()};
    QStringList keys{QStringLiteral("0001"), QStringLiteral("CurrentLanguage"), QString()};
    int taken = 0;
    for (const QString& line : zv::splitLines(zv::fromAnsi(bytes.left(4096)))) {
        if (++taken > 40)
            break;
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            sections << header << header.toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            keys << trimBlanks(line.left(eq)) << line.left(eq) << trimBlanks(line.left(eq)).toLower();
        if (!line.isEmpty())
            keys << line.left(2);
    }
    sections = sections.mid(0, 8);
    keys = keys.mid(0, 24);
    const QStringList lines = zv::splitLines(zv::fromAnsi(bytes));
    for (const QString& s : sections)
        for (const QString& k : keys) {
            const QString got = doc.value(s, k);
            if (got != reference(bytes, lines, s, k) || doc.value(s, k) != got)
                std::abort();
        }
    return 0;
}
