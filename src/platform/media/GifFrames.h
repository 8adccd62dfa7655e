#pragma once
// The frames of one animated picture file at one size, shared by every
// AnimatedPicture that shows that file at that size (a board shows each
// picture on two tiles, and all its tiles have one size). The file is
// decoded once, as the animation first reaches each frame, and each frame
// is scaled once to the size and kept with its delay. The frames live while
// a picture holds them: they go when the last picture that shows them takes
// another file or another size, or is destroyed with its window.
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QImageReader;

namespace zv {

class RegularFileDevice;

class GifFrames {
public:
    struct Frame {
        QPixmap pixmap; // scaled to the size of the entry
        int delay = 0;  // milliseconds before the next frame, as the file says
    };

    // The frames of `path` at `size` (an empty size keeps the file's own
    // size), shared with every other holder; null when the file holds no
    // readable picture. A small file is decoded on the window's thread, a
    // frame at a time as the animation reaches it; a larger one (over
    // kQuickFileBytes) is decoded whole on a worker thread: its entry is
    // pending() until then, and whenReady() tells when it is not.
    static std::shared_ptr<GifFrames> of(const QString& path, const QSize& size);
    static constexpr qint64 kQuickFileBytes = 1024 * 1024;
    // A worker keeps no more decoded frames than this many bytes (at the
    // entry's size); the animation ends where they end.
    static constexpr qint64 kMostDecodedBytes = qint64(256) << 20;

    // The decoding on the worker has not ended yet: no frame is known.
    bool pending() const { return pending_; }
    // Runs `done` on the window's thread once the entry is no longer
    // pending (not at all when `context` is gone by then).
    void whenReady(QObject* context, std::function<void()> done);

    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;
    ~GifFrames();

    // Frame i, decoding the file up to it when needed; null past the last
    // frame, and null from a frame that could not be decoded on (failed()).
    const Frame* frame(int i);
    // The part of frame `to` whose pixels differ from frame `from`'s, in the
    // frames' own coordinates (empty when none do; all of frame `to` when
    // the two cannot be compared): what a picture moving on from the one to
    // the other has to paint again. Worked out once for each pair.
    QRect changed(int from, int to);
    // Every frame has been read (or the file failed part way).
    bool complete() const { return !reader_ && !pending_; }
    // The frames that could be read, once complete().
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // A frame could not be decoded: the animation stops there.
    bool failed() const { return failed_; }
    // How often the animation plays again after its first time, as the
    // file says: -1 for ever, 0 not at all.
    int loopCount() const { return loopCount_; }
    QSize size() const { return size_; }

    // How many entries are held now (by any picture), and how many files
    // have been opened for decoding since the start: for tests.
    static int liveEntries();
    static int decodesStarted();

    struct Decoded;

private:
    GifFrames(const QString& path, const QSize& size);
    bool readNext();
    void openForFrames(const QString& path);
    static void decodeOnWorker(const std::shared_ptr<GifFrames>& frames, const QString& path);
    void adopt(Decoded&& decoded);

    QSize size_;
    std::unique_ptr<RegularFileDevice> file_; // a regular file, opened without blocking
    std::unique_ptr<QImageReader> reader_;
    std::vector<Frame> frames_;
    std::map<std::pair<int, int>, QRect> changes_; // (from, to): changed()
    int loopCount_ = 0;
    bool failed_ = false;
    bool pending_ = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
};

} // namespace zv
