#include "editors/SetFile.h"

#include "platform/system/AnsiText.h"
#include "platform/system/RegularFile.h"

#include <algorithm>

namespace zv {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool endsField(QChar c) { return c == u',' || c == u'\r' || c == u'\n'; }

} // namespace

SetFieldReader::SetFieldReader(QString text) : text_(std::move(text)) {}

bool SetFieldReader::atEnd() const { return pos_ >= text_.size(); }

void SetFieldReader::skipLineEnd()
{
    if (!atEnd() && text_[pos_] == u'\r')
        ++pos_;
    if (!atEnd() && text_[pos_] == u'\n')
        ++pos_;
}

std::optional<QString> SetFieldReader::readField()
{
    if (atEnd())
        return std::nullopt;
    while (!atEnd() && isBlank(text_[pos_]))
        ++pos_;

    QString field;
    if (!atEnd() && text_[pos_] == u'"') {
        const qsizetype start = pos_ + 1;
        const qsizetype close = text_.indexOf(u'"', start);
        if (close < 0) {
            // No closing quote: the field runs to the end of the file.
            field = text_.mid(start);
            pos_ = text_.size();
            return field;
        }
        field = text_.mid(start, close - start);
        pos_ = close + 1;
        while (!atEnd() && !endsField(text_[pos_]))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (!atEnd() && !endsField(text_[pos_]))
            ++pos_;
        field = text_.mid(start, pos_ - start);
    }

    if (!atEnd()) {
        if (text_[pos_] == u',')
            ++pos_;
        else
            skipLineEnd();
    }
    return field;
}

namespace setfile {

namespace {

// Reads a set file from its start, a part at a time (each twice the last),
// and hands the text so far to `take` after every part: `take` returns its
// result once the text holds all it needs. The reading ends there, at the
// end of the file, or at `bound` bytes; this last part is handed over with
// `last` set, and `whole` says whether it ends the file.
template <typename Result, typename Take> std::optional<Result> readAsNeeded(const QString& path, qint64 bound, Take take)
{
    RegularFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QString text;
    qint64 part = 64 * 1024;
    for (;;) {
        bool ended = false;
        const std::optional<QByteArray> bytes = file.read(std::min(part, bound - text.size()), &ended);
        if (!bytes)
            return std::nullopt;
        text += fromAnsi(*bytes);
        const bool last = ended || text.size() >= bound;
        if (std::optional<Result> r = take(text, last, ended); r || last)
            return r;
        part *= 2;
    }
}

} // namespace

int readCount(const QString& text, int enough)
{
    SetFieldReader reader(text);
    int count = 0;
    while (!reader.atEnd() && count < enough) {
        reader.readField();
        reader.readField(); // may find the end: the read counts all the same
        ++count;
    }
    return count;
}

std::optional<int> readCountOfFile(const QString& path, int enough)
{
    enough = std::max(enough, 0);
    // Two fields a read, at most a line each.
    const qint64 bound = 2 * qint64(enough) * kLongestLine + 1;
    return readAsNeeded<int>(path, bound, [enough](const QString& text, bool last, bool) -> std::optional<int> {
        const int count = readCount(text, enough);
        // A read begun in the text is a read of the file too.
        if (count >= enough || last)
            return count;
        return std::nullopt;
    });
}

Records readRecords(const QString& text, int maxRecords)
{
    SetFieldReader reader(text);
    Records result;
    auto next = [&reader] { return reader.readField().value_or(QString()); };
    while (!reader.atEnd() && static_cast<int>(result.records.size()) < maxRecords) {
        CoppiaMemory pair;
        pair.PrimoElemento = next();
        pair.SecondoElemento = next();
        pair.PrimoSuono = next();
        pair.SecondoSuono = next();
        result.records.push_back(std::move(pair));
    }
    result.moreInFile = !reader.atEnd();
    return result;
}

std::optional<Records> readRecordsOfFile(const QString& path, int maxRecords)
{
    maxRecords = std::max(maxRecords, 0);
    const qint64 bound = 4 * qint64(maxRecords) * kLongestLine + 1;
    return readAsNeeded<Records>(path, bound, [maxRecords](const QString& text, bool last, bool whole) -> std::optional<Records> {
        Records r = readRecords(text, maxRecords);
        // Text left after the last record wanted: that record is whole.
        if (!r.moreInFile && !last)
            return std::nullopt;
        r.moreInFile = r.moreInFile || !whole;
        return r;
    });
}

namespace {

QString firstNonBlank(const QString& field)
{
    for (QChar c : field)
        if (!isBlank(c))
            return QString(c);
    return {};
}

// A field as it stands on its line: in double quotes when it holds a comma.
QString lineOf(const QString& field)
{
    if (field.contains(u','))
        return u'"' + field + u'"';
    return field;
}

const QString& fieldOf(const CoppiaMemory& pair, int field)
{
    switch (field) {
    case 1:
        return pair.PrimoElemento;
    case 2:
        return pair.SecondoElemento;
    case 3:
        return pair.PrimoSuono;
    default:
        return pair.SecondoSuono;
    }
}

} // namespace

bool isWritableField(const QString& field)
{
    if (field.contains(u'\r') || field.contains(u'\n'))
        return false;
    if (firstNonBlank(field) == u"\"")
        return false;
    if (field.contains(u',') && field.contains(u'"'))
        return false;
    return fromAnsi(toAnsi(field)) == field; // every character has its byte
}

std::optional<QByteArray> encode(const std::vector<CoppiaMemory>& records)
{
    QStringList lines;
    for (const CoppiaMemory& pair : records) {
        for (int f = 1; f <= 4; ++f) {
            if (!isWritableField(fieldOf(pair, f)))
                return std::nullopt;
            lines.append(lineOf(fieldOf(pair, f)));
        }
    }
    return toAnsi(joinCrLf(lines));
}

WriteResult write(const QString& path, const std::vector<CoppiaMemory>& records)
{
    WriteResult result;
    for (size_t r = 0; r < records.size(); ++r) {
        for (int f = 1; f <= 4; ++f) {
            if (!isWritableField(fieldOf(records[r], f))) {
                result.status = WriteResult::Status::FieldNotWritable;
                result.failedRecord = static_cast<int>(r);
                result.failedField = f;
                return result;
            }
        }
    }
    if (!writeFileAtomic(path, encode(records).value()))
        result.status = WriteResult::Status::CannotWrite;
    return result;
}

} // namespace setfile
} // namespace zv
