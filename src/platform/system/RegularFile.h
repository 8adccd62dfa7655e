#pragma once
// The one way the program opens a file for reading. A path is opened only
// when it names a regular file once links are followed: it is opened without
// blocking (a FIFO, a device or a socket cannot stall the open) and checked
// on the open descriptor, so nothing can swap it in between. Reads are
// bounded by the caller, so a link to /dev/zero or a file of gigabytes
// cannot flood the window's thread.
#include <QByteArray>
#include <QString>

#include <optional>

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

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// A file read from its start, at most `maxBytes` of it.
struct BoundedRead {
    QByteArray bytes;
    bool whole = false; // the file ended within the bound
};

// Nothing when `path` is not a regular file after links, or cannot be read.
std::optional<BoundedRead> readRegularFile(const QString& path, qint64 maxBytes);

// The whole file when it is a regular file of at most `maxBytes` bytes;
// nothing when it is larger (such a file is taken as damaged), not a regular
// file, or unreadable.
std::optional<QByteArray> readWholeRegularFile(const QString& path, qint64 maxBytes);

} // namespace zv
