#pragma once
// Tells whether another instance of the program is running for the same
// user. The running instance holds a lock on a file in a per-user folder for
// its whole life. On Unix the lock is the kernel's (flock): it goes with the
// process however the process ends, so an instance that crashed or was
// killed leaves nothing to take over, and taking the lock costs one system
// call. Elsewhere a lock file names its process, and the lock of a process
// that is gone is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace zv {

class SingleInstance {
public:
    // The default lock: the user's runtime folder (or the temporary folder),
    // with the user id in the file name.
    static QString defaultLockPath();

    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only instance (the lock is now held until this
    // object is destroyed); false when another running instance holds it.
    bool acquire();
    bool held() const { return held_; }

private:
    QString path_;
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
    bool held_ = false;
};

} // namespace zv
