#pragma once
// The frames of one animated picture file at one size, shared by every
// AnimatedPicture that shows that file at that size (a board shows each
// picture on two tiles, and all its tiles have one size). The file is
// decoded once, as the animation first reaches each frame, and each frame
// is scaled once to the size and kept with its delay. The frames live while
// a picture holds them: they go when the last picture that shows them takes
// another file or another size, or is destroyed with its window.
#include <QPixmap>
#include <QSize>
#include <QString>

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
    // readable picture.
    static std::shared_ptr<GifFrames> of(const QString& path, const QSize& size);

    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;
    ~GifFrames();

    // Frame i, decoding the file up to it when needed; null past the last
    // frame, and null from a frame that could not be decoded on (failed()).
    const Frame* frame(int i);
    // Every frame has been read (or the file failed part way).
    bool complete() const { return !reader_; }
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

private:
    GifFrames(const QString& path, const QSize& size);
    bool readNext();

    QSize size_;
    std::unique_ptr<RegularFileDevice> file_; // a regular file, opened without blocking
    std::unique_ptr<QImageReader> reader_;
    std::vector<Frame> frames_;
    int loopCount_ = 0;
    bool failed_ = false;
};

} // namespace zv
