#include "platform/system/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace zv {

QString SingleInstance::defaultLockPath()
{
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("zirvano-brivale-%1.lock").arg(::getuid()));
}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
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

} // namespace zv
