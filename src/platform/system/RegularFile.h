#pragma once
// The one way the program opens a file for reading. A path is opened only
// when it names a regular file once links are followed: it is opened without
// blocking (a FIFO, a device or a socket cannot stall the open) and checked
// on the open descriptor, so nothing can swap it in between. Reads are
// bounded by the caller, so a link to /dev/zero or a file of gigabytes
// cannot flood the window's thread. A reader that knows the bound of what a
// file can hold refuses a larger one by its size alone, before a byte is read.
// Every byte read through here is counted, per file (readCounts()), so the
// support probe can tell what was read of which file.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <vector>

namespace zv {

// A read-only descriptor of a regular file, closed when it goes.
class RegularFile {
public:
    // Opens `path` (native) when it is a regular file after links.
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The size the file had when it was opened (0 when not open).
    qint64 size() const { return size_; }
    // Hands the descriptor over (to a library that closes it); -1 if none.
    int release();

    // Up to `maxBytes` bytes from where the descriptor stands; nothing on a
    // read error. `reachedEnd` tells whether the file ended within the bound.
    std::optional<QByteArray> read(qint64 maxBytes, bool* reachedEnd = nullptr);
    // Up to `count` bytes into `into`; what ::read gives (-1 on an error),
    // counted for the file.
    qint64 readSome(char* into, qint64 count);

private:
    int fd_ = -1;
    qint64 size_ = 0;
    QString path_; // as opened: the key of its read count
};

// A regular file as a sequential device, for readers that pull their bytes
// (an image reader decoding frame by frame); its reads are counted too.
class RegularFileDevice : public QIODevice {
public:
    explicit RegularFileDevice(RegularFile file);
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    RegularFile file_;
};

// What was read of a file through RegularFile since the start: how often it
// was opened, and how many bytes were read of it. Kept for the last files
// opened (a few hundred), for the support probe.
struct ReadCount {
    QString path;
    qint64 opens = 0;
    qint64 bytes = 0;
};
std::vector<ReadCount> readCounts();
ReadCount readCountOf(const QString& path);

// A file read from its start, at most `maxBytes` of it.
struct BoundedRead {
    QByteArray bytes;
    bool whole = false; // the file ended within the bound
};

// Nothing when `path` is not a regular file after links, or cannot be read.
std::optional<BoundedRead> readRegularFile(const QString& path, qint64 maxBytes);

// The whole file when it is a regular file of at most `maxBytes` bytes;
// nothing when it is larger (such a file is taken as damaged: refused by the
// size it has when opened, before a byte of it is read), not a regular file,
// or unreadable.
std::optional<QByteArray> readWholeRegularFile(const QString& path, qint64 maxBytes);

} // namespace zv
