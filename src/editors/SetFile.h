// Memory-set files: a plain Windows-1252 text file of four lines per pair
// (first content, second content, first sound, second sound), each line
// ended by CR LF, no header. Readers split it into fields with these rules:
// - a field ends at the end of its line (CR LF, LF or CR) or at the next
//   comma on the line; after a comma the rest of the line is the next field;
// - blanks (spaces, tabs) at the start of a field are skipped; blanks at its
//   end are kept;
// - a field that begins with a double quote runs to the next double quote;
//   both quotes are dropped and whatever stands after the closing quote up
//   to the next comma or line end is skipped;
// - an empty line is an empty field; the line end is consumed with the
//   field, so a last line without CR LF reads like one with it;
// - a read that starts at the end of the file finds no field.
//
// The writer puts each field on its line unchanged, but for a field that
// holds a comma, which it writes in double quotes so that it reads back whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace zv {

// One pair of a set, as the four lines of its record.
struct CoppiaMemory {
    QString PrimoElemento;
    QString SecondoElemento;
    QString PrimoSuono;
    QString SecondoSuono;

    bool operator==(const CoppiaMemory&) const = default;
};

// Reads the fields of a set file's text one after the other.
class SetFieldReader {
public:
    explicit SetFieldReader(QString text);

    // True once every character has been read.
    bool atEnd() const;

    // The next field; nothing when the end of the text was reached before a
    // field could start.
    std::optional<QString> readField();

private:
    void skipLineEnd();

    QString text_;
    qsizetype pos_ = 0;
};

namespace setfile {

// Records a board reads from a set at most; a longer set deals from the
// first ones.
inline constexpr int kBoardRecords = 1001;

// A line of a set holds a word or a path; no real one is longer than this.
// Readers take at most this much of a file per line they need, so a huge
// or endless file is read only as far as a set could reach.
inline constexpr qint64 kLongestLine = 4096 + 2;

// The number of two-field reads that take the whole text: fields are read
// two at a time until the end, and a last read that finds only its first
// field still counts. A set of n pairs without commas gives 2n. Counting
// stops once it reaches `enough`.
int readCount(const QString& text, int enough = std::numeric_limits<int>::max());
// The same of a file, read only as far as the count needs; nothing when it
// cannot be opened as a file (missing, a folder, a FIFO, a device).
std::optional<int> readCountOfFile(const QString& path, int enough);

struct Records {
    std::vector<CoppiaMemory> records;
    bool moreInFile = false; // the text held records beyond maxRecords
};

// Records of four fields each, read while the text lasts, at most
// maxRecords. A last record cut short reads its missing fields as empty.
Records readRecords(const QString& text, int maxRecords);
// The same of a file, read only as far as maxRecords reach; nothing when it
// cannot be opened as a file.
std::optional<Records> readRecordsOfFile(const QString& path, int maxRecords);

// Whether a field can be written so that it reads back as it is (leading
// blanks aside, which every reader skips): it must hold no line break,
// only characters of Windows-1252, and no double quote where a quote would
// change its reading (at its start, or in a field with a comma).
bool isWritableField(const QString& field);

// The bytes of a set file holding these records.
std::optional<QByteArray> encode(const std::vector<CoppiaMemory>& records);

struct WriteResult {
    enum class Status {
        Written,
        FieldNotWritable, // see failedRecord/failedField; nothing was written
        CannotWrite,      // the file could not be written; the old one is untouched
    };
    Status status = Status::Written;
    int failedRecord = -1; // index into the records
    int failedField = -1;  // 1 to 4: PrimoElemento ... SecondoSuono

    bool ok() const { return status == Status::Written; }
};

// Writes the records, four lines each, to path. The file is written to a
// temporary file beside it and renamed over the old one, so a failure never
// leaves half a file. No records give a file of zero bytes.
WriteResult write(const QString& path, const std::vector<CoppiaMemory>& records);

} // namespace setfile
} // namespace zv
