#pragma once
// INI values in the classic Windows manner, without QSettings:
//  - a file of at most 64000 bytes is parsed: sections and keys compare
//    without regard to case, the value has the blanks around it trimmed and
//    one pair of matching quotes dropped, and is cut to 511 characters;
//  - a larger file is scanned line by line for the first line that begins
//    with the key (same case, whatever its section): the key and the one
//    character after it are dropped, then the first and last character of
//    the rest; a rest shorter than two characters gives "".
// Files are Windows-1252 text; the writer keeps every other line as it was,
// ends lines with CR LF and replaces the file atomically.
#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

namespace zv::ini {

inline constexpr qint64 kLargestParsedFile = 64000;
// No real INI file of the program (a language file, the language choice)
// comes near this; a larger one is taken as damaged and not read at all.
inline constexpr qint64 kLargestFile = 1024 * 1024;
inline constexpr int kMaxValueLength = 511;

// A file's contents as the reader sees them, by the rules above.
class Document {
public:
    static Document fromBytes(const QByteArray& bytes);
    Document() = default;
    Document(Document&& o) noexcept : scanned_(o.scanned_), lines_(std::move(o.lines_)), sections_(std::move(o.sections_)) {}
    // One value; "" when the section or key is missing.
    QString value(const QString& section, const QString& key) const;

private:
    bool scanned_ = false;
    QStringList lines_;                                // a scanned file
    QHash<QString, QHash<QString, QString>> sections_; // a parsed file, names case-folded
    mutable std::mutex memoMutex_;
    mutable QHash<QString, QString> memo_; // keys already scanned for
};

// One value; "" when the section or key is missing. A file is read and
// parsed once for as long as it stays the same on disk (same file, size and
// times), so a language file is read once per language change; a file that
// is refused (larger than kLargestFile, unreadable) is remembered as refused
// in the same way, and looked at again only when it changes. `failed` (when given)
// becomes true when the file cannot be read (missing, not a regular file,
// larger than kLargestFile), false otherwise.
QString readValue(const QString& file, const QString& section, const QString& key, bool* failed = nullptr);

// Sets one key of one section, creating the file, the section or the key as
// needed. False when the file cannot be written, or when what stands at its
// path cannot be read as an INI file (it is then left alone).
bool writeValue(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace zv::ini
