#include "platform/system/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

RegularFile::RegularFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of
    // waiting for one; O_NOCTTY: a terminal never becomes ours.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // Reads from here on block as usual (which a regular file never does
    // for long); the flag would only matter to files that are not regular.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = st.st_size;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

int RegularFile::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::optional<QByteArray> RegularFile::read(qint64 maxBytes, bool* reachedEnd)
{
    if (reachedEnd)
        *reachedEnd = false;
    if (fd_ < 0 || maxBytes < 0)
        return std::nullopt;
    // The buffer grows with what arrives, so a bound far above the file's
    // size costs nothing; one byte past the bound tells whether more follows.
    QByteArray bytes;
    qint64 wanted = maxBytes + 1;
    qint64 have = 0;
    while (have < wanted) {
        const qint64 room = std::min<qint64>(wanted - have, std::max<qint64>(64 * 1024, have));
        bytes.resize(have + room);
        const ssize_t n = ::read(fd_, bytes.data() + have, size_t(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0) {
            if (reachedEnd)
                *reachedEnd = true;
            break;
        }
        have += n;
    }
    if (have > maxBytes) {
        // The byte past the bound was only a probe: it is read again next.
        have = maxBytes;
        ::lseek(fd_, -1, SEEK_CUR);
    }
    bytes.truncate(have);
    return bytes;
}

std::optional<BoundedRead> readRegularFile(const QString& path, qint64 maxBytes)
{
    RegularFile file(path);
    BoundedRead result;
    std::optional<QByteArray> bytes = file.read(maxBytes, &result.whole);
    if (!bytes)
        return std::nullopt;
    result.bytes = std::move(*bytes);
    return result;
}

std::optional<QByteArray> readWholeRegularFile(const QString& path, qint64 maxBytes)
{
    std::optional<BoundedRead> read = readRegularFile(path, maxBytes);
    if (!read || !read->whole)
        return std::nullopt;
    return std::move(read->bytes);
}

} // namespace zv
