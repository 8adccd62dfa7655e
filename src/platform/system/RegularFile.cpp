#include "platform/system/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// The read counts, by path as opened; the oldest go past kCountedFiles.
constexpr qsizetype kCountedFiles = 512;

struct Counts {
    std::mutex mutex;
    QHash<QString, ReadCount> byPath;
    QStringList order; // first opened first
};

Counts& counts()
{
    static Counts c;
    return c;
}

void countOpen(const QString& path)
{
    Counts& c = counts();
    std::lock_guard lock(c.mutex);
    auto it = c.byPath.find(path);
    if (it == c.byPath.end()) {
        if (c.order.size() >= kCountedFiles)
            c.byPath.remove(c.order.takeFirst());
        c.order.append(path);
        it = c.byPath.insert(path, ReadCount{path, 0, 0});
    }
    ++it->opens;
}

void countBytes(const QString& path, qint64 n)
{
    if (n <= 0)
        return;
    Counts& c = counts();
    std::lock_guard lock(c.mutex);
    if (auto it = c.byPath.find(path); it != c.byPath.end())
        it->bytes += n;
}

} // namespace

std::vector<ReadCount> readCounts()
{
    Counts& c = counts();
    std::lock_guard lock(c.mutex);
    std::vector<ReadCount> all;
    all.reserve(size_t(c.order.size()));
    for (const QString& p : std::as_const(c.order))
        all.push_back(c.byPath.value(p));
    return all;
}

ReadCount readCountOf(const QString& path)
{
    const QString key = QDir::cleanPath(path);
    Counts& c = counts();
    std::lock_guard lock(c.mutex);
    return c.byPath.value(key, ReadCount{key, 0, 0});
}

RegularFile::RegularFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    // A device is not even opened (opening some has effects of its own);
    // the check on the open descriptor below is the one that counts.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return;
    // O_NONBLOCK: a FIFO put in the file's place meanwhile cannot hold the
    // open waiting for a writer; O_NOCTTY: a terminal never becomes ours.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    path_ = QDir::cleanPath(path);
    countOpen(path_);
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        path_ = std::move(other.path_);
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
        const qint64 n = readSome(bytes.data() + have, room);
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

qint64 RegularFile::readSome(char* into, qint64 count)
{
    if (fd_ < 0)
        return -1;
    const ssize_t n = ::read(fd_, into, size_t(std::max<qint64>(count, 0)));
    countBytes(path_, n);
    return n;
}

RegularFileDevice::RegularFileDevice(RegularFile file) : file_(std::move(file))
{
    if (file_.isOpen())
        open(QIODevice::ReadOnly);
}

bool RegularFileDevice::seek(qint64 pos)
{
    if (!file_.isOpen() || pos < 0 || ::lseek(file_.fd(), off_t(pos), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(pos);
}

qint64 RegularFileDevice::readData(char* data, qint64 maxSize)
{
    for (;;) {
        const qint64 n = file_.readSome(data, maxSize);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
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
    RegularFile file(path);
    if (!file.isOpen() || file.size() > maxBytes)
        return std::nullopt;
    // Bounded all the same: a file that grows meanwhile is refused too.
    bool whole = false;
    std::optional<QByteArray> bytes = file.read(maxBytes, &whole);
    if (!bytes || !whole)
        return std::nullopt;
    return bytes;
}

} // namespace zv
