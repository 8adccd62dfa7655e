#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <unistd.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#endif

namespace zv {

QString SingleInstance::defaultLockPath()
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("zirvano-brivale-%1.lock").arg(::getuid()));
}

#ifdef Q_OS_UNIX

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath) {}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
}

bool SingleInstance::acquire()
{
    if (held_)
        return true;
    if (fd_ < 0) {
        const QByteArray path = QFile::encodeName(path_);
        do
            fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            return false;
    }
    int r;
    do
        r = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Another instance holds it (or the file takes no lock): keep the
        // descriptor closed, as an instance that holds nothing.
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    held_ = true;
    // The holder's process id, for whoever looks at the file.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) [[maybe_unused]]
        const ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
    return true;
}

#else

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath))
{
    // Only a lock whose process is gone is stale: never take over a lock of
    // a live instance however old it is.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (held_)
        lock_->unlock();
}

bool SingleInstance::acquire()
{
    if (held_)
        return true;
    held_ = lock_->tryLock(0);
    return held_;
}

#endif

} // namespace zv
