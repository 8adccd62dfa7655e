#include "platform/system/AtomicFile.h"

#include "platform/system/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The folder of a path, for syncing the rename to disk.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// What the writer may replace: a regular file, or nothing yet. A link to a
// regular file is kept, and the file it points to gets the new contents.
// Anything else (a folder, a device, a FIFO, a socket, a link to one of them
// or to nothing) is refused: 0 when the target may be written, else the
// reason as an error number. `target` becomes the file to replace.
int writableTarget(const QString& path, QString& target)
{
    if (path.isEmpty())
        return ENOENT;
    const QByteArray name = encoded(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT)
            return err;
        target = path; // missing: it will be created
        return 0;
    }
    if (S_ISLNK(st.st_mode)) {
        if (::stat(name.constData(), &st) != 0)
            return ENOENT; // a link to nothing: where it points is no file of ours
        char resolved[PATH_MAX];
        if (!::realpath(name.constData(), resolved))
            return errno;
        target = QFile::decodeName(resolved);
    } else {
        target = path;
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENOTSUP;
    return 0;
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : requested_(path) {}

qint64 WriteFaults::take(qint64 wanted)
{
    const qint64 room = room_ - written_;
    const qint64 fits = room <= 0 ? 0 : std::min(room, wanted);
    written_ += fits;
    return fits;
}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(const QString& what, int err)
{
    spoiled_ = true;
    if (error_.isEmpty())
        error_ = what + QStringLiteral(": ") + systemError(err);
    return false;
}

bool AtomicFile::failWrite(int err)
{
    fail(QStringLiteral("write"), err);
    cancel(); // a file that cannot be written whole is of no use: it goes now
    return false;
}

bool AtomicFile::open()
{
    cancel();
    error_.clear();
    spoiled_ = false;
    if (const int refused = writableTarget(requested_, path_))
        return fail(QStringLiteral("open"), refused);
    if (WriteFaults* f = WriteFaults::current(); f && f->fails(WriteFaults::Step::Open))
        return fail(QStringLiteral("open"), EACCES);
    QByteArray name = encoded(path_) + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return fail(QStringLiteral("open"), err);
    }
    fd_ = fd;
    temp_ = QFile::decodeName(name);
    // The new file takes the old one's permissions, or the usual ones.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(encoded(path_).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(const char* data, qint64 size)
{
    if (fd_ < 0 || spoiled_)
        return false;
    WriteFaults* faults = WriteFaults::current();
    while (size > 0) {
        qint64 chunk = size;
        if (faults) {
            chunk = faults->take(size);
            if (chunk == 0)
                return failWrite(ENOSPC);
        }
        const ssize_t n = ::write(fd_, data, size_t(chunk));
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            return failWrite(err);
        }
        if (n == 0)
            return failWrite(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (fd_ < 0) {
        if (error_.isEmpty())
            error_ = QStringLiteral("not open");
        return false;
    }
    WriteFaults* faults = WriteFaults::current();
    bool ok = !spoiled_;
    if (ok) {
        const int synced = ::fsync(fd_);
        const int err = errno;
        if (synced != 0)
            ok = fail(QStringLiteral("sync"), err);
        else if (faults && faults->fails(WriteFaults::Step::Sync))
            ok = fail(QStringLiteral("sync"), EIO);
    }
    const int closed = ::close(fd_);
    const int closeErr = errno;
    fd_ = -1;
    if (ok && closed != 0)
        ok = fail(QStringLiteral("close"), closeErr);
    else if (ok && faults && faults->fails(WriteFaults::Step::Close))
        ok = fail(QStringLiteral("close"), EIO);
    const QByteArray temp = encoded(temp_);
    const QByteArray target = encoded(path_);
    if (ok && (faults && faults->fails(WriteFaults::Step::Rename)))
        ok = fail(QStringLiteral("rename"), EXDEV);
    // What stands at the target now must still be what may be replaced.
    if (QString now; ok) {
        if (const int refused = writableTarget(path_, now))
            ok = fail(QStringLiteral("rename"), refused);
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ok = fail(QStringLiteral("rename"), err);
    }
    if (!ok) {
        ::unlink(temp.constData());
        temp_.clear();
        return false;
    }
    temp_.clear();
    // The rename itself reaches the disk with its folder. A folder that
    // cannot be synced leaves the new file in place all the same.
    const int dir = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(encoded(temp_).constData());
        temp_.clear();
    }
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    AtomicFile f(path);
    return f.open() && f.write(bytes) && f.commit();
}

bool isTemporaryName(const QString& name, const QStringList& targets)
{
    // mkostemp's six characters stand for "XXXXXX".
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = temporary.match(name);
    if (!m.hasMatch())
        return false;
    const QString target = m.captured(1);
    for (const QString& pattern : targets) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(target).hasMatch())
            return true;
    }
    return false;
}

int removeLeftoverTemporaries(const QString& folder, const QStringList& targets, const QDateTime& before)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!isTemporaryName(name, targets))
            continue;
        const QByteArray path = encoded(QDir(folder).filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const qint64 changed = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (changed < before.toMSecsSinceEpoch() && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool copyFileAtomic(const QString& source, const QString& destination)
{
    RegularFile in(source);
    if (!in.isOpen())
        return false;
    AtomicFile out(destination);
    bool ok = out.open();
    // Blocks of 1 MB; the copy ends at the size the source had when opened,
    // so a file that keeps growing cannot hold it for ever.
    qint64 left = in.size();
    while (ok && left > 0) {
        bool ended = false;
        const std::optional<QByteArray> block = in.read(std::min<qint64>(left, 1 << 20), &ended);
        if (!block) {
            ok = false;
            break;
        }
        ok = out.write(*block);
        left -= block->size();
        if (ended || block->isEmpty())
            break;
    }
    return ok && out.commit();
}

} // namespace zv
