#pragma once
// The one way the program writes a file. The new contents go to a temporary
// file beside the target ("<name>.XXXXXX"); every write's count is checked,
// then the flush, the sync to disk and the close, and only then is the
// temporary file renamed over the target. On any failure the temporary file
// is removed, the target stays exactly as it was, and the caller is told.
// Only a regular file or a missing one is replaced; through a link, the file
// it points to (the link stays). A folder, a device, a FIFO, a link to one of
// those or to nothing is refused as a failed write.
//
// Tests may make the writer fail as a full disk would (WriteFaults below).
#include "platform/system/ScopedOverride.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // a file neither committed nor cancelled is cancelled
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool open();
    // Appends bytes; false when not all were written, and the temporary file
    // is removed at once (commit() then fails too).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, closes and renames over the target; false when any step failed,
    // in which case the target is untouched and the temporary file gone.
    bool commit();
    // Drops the temporary file; the target is untouched.
    void cancel();

    // What went wrong ("" while nothing did).
    QString errorString() const { return error_; }
    // The temporary file's path while it exists ("" otherwise).
    QString temporaryPath() const { return temp_; }

private:
    bool fail(const QString& what, int err);
    bool failWrite(int err);

    QString requested_;
    QString path_; // the file replaced: the requested one, or where its link points
    QString temp_;
    QString error_;
    int fd_ = -1;
    bool spoiled_ = false;
};

// The whole of `bytes` into `path`, through AtomicFile.
bool writeFileAtomic(const QString& path, const QByteArray& bytes);

// Copies `source` into `destination` through AtomicFile, in blocks; a source
// that is not a plain file, or that cannot be read whole, is a failure.
bool copyFileAtomic(const QString& source, const QString& destination);

// Whether `name` is a name the writer gives its temporary file beside a file
// whose name matches one of `targets` (file patterns such as "*.ini",
// compared without regard to case): the target's name, a dot, six letters
// or digits.
bool isTemporaryName(const QString& name, const QStringList& targets);

// Removes from `folder` what saves cut short (a kill, a power cut) left: the
// writer's temporary files beside files matching `targets`, when they were
// last changed before `before`. Only regular files are removed, never what a
// link stands for. Returns how many went.
int removeLeftoverTemporaries(const QString& folder, const QStringList& targets, const QDateTime& before);

// A test seam under the writer: while an instance lives, the writer fails as
// a full disk does once `bytesBeforeFull` bytes have been written in all
// (counted from the instance's creation), or fails the named step.
class WriteFaults : private ScopedOverride<WriteFaults> {
public:
    enum class Step { None, Open, Sync, Close, Rename };

    explicit WriteFaults(qint64 bytesBeforeFull, Step failingStep = Step::None)
        : ScopedOverride(this), room_(bytesBeforeFull), step_(failingStep)
    {
    }

    static WriteFaults* current() { return ScopedOverride::current(); }

    // How many of `wanted` bytes fit; 0 once the room is used up.
    qint64 take(qint64 wanted);
    bool fails(Step s) const { return step_ == s; }
    qint64 written() const { return written_; }

private:
    qint64 room_;
    Step step_;
    qint64 written_ = 0;
};

} // namespace zv
