#pragma once
// Tells whether another instance of the program is running for the same
// user. The running instance holds a lock file in a per-user folder for its
// whole life; a lock left behind by a crashed instance (its process is gone)
// is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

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
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace zv
