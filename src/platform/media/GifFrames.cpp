#include "platform/media/GifFrames.h"

#include "platform/forms/Pictures.h"
#include "platform/system/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace zv {

namespace {

// An entry is known by its file (as it stands on disk now: a file rewritten
// by an editor is decoded afresh) and by its size.
struct Key {
    QString path;
    qint64 modified = 0;
    qint64 bytes = 0;
    int width = 0;
    int height = 0;
    bool operator<(const Key& o) const
    {
        return std::tie(path, modified, bytes, width, height) < std::tie(o.path, o.modified, o.bytes, o.width, o.height);
    }
};

std::map<Key, std::weak_ptr<GifFrames>>& registry()
{
    static std::map<Key, std::weak_ptr<GifFrames>> r;
    return r;
}

int gDecodes = 0;

// A picture with an alpha channel whose every pixel is opaque.
bool opaque(const QImage& image)
{
    if (!image.hasAlphaChannel() || image.format() != QImage::Format_ARGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// A decoded frame as it is kept: opaque pictures without their alpha
// channel, scaled to the entry's size.
QImage prepared(QImage image, const QSize& size)
{
    if (opaque(image))
        image.convertTo(QImage::Format_RGB32); // cheaper to scale and to draw
    return size.isValid() && image.size() != size ? image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image;
}

void dropExpired()
{
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();)
        it = it->second.expired() ? r.erase(it) : std::next(it);
}

} // namespace

std::shared_ptr<GifFrames> GifFrames::of(const QString& path, const QSize& size)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QSize wanted = size.isEmpty() ? QSize() : size;
    const Key key{info.absoluteFilePath(), info.lastModified().toMSecsSinceEpoch(), info.size(), wanted.width(), wanted.height()};
    dropExpired();
    auto& r = registry();
    if (auto it = r.find(key); it != r.end())
        if (auto held = it->second.lock())
            return held;
    // The tiles of a board have one size, give or take the pixel that
    // rounding their places to pixels may add: they share one set of frames.
    for (auto& [k, weak] : r)
        if (k.path == key.path && k.modified == key.modified && k.bytes == key.bytes && wanted.isValid()
            && std::abs(k.width - key.width) <= 1 && std::abs(k.height - key.height) <= 1)
            if (auto held = weak.lock())
                return held;
    std::shared_ptr<GifFrames> frames(new GifFrames(path, wanted));
    if (info.size() > kQuickFileBytes) {
        decodeOnWorker(frames, path);
    } else {
        frames->openForFrames(path);
        if (!frames->frame(0))
            return {};
    }
    r[key] = frames;
    return frames;
}

struct GifFrames::Decoded {
    std::vector<std::pair<QImage, int>> frames; // with their delays
    int loopCount = 0;
    bool failed = false;
};

// The whole file decoded at once, off the window's thread (a file over the
// bound of a picture is refused by its size, unread); the frames become
// pixmaps on the window's thread (adopt()).
void GifFrames::decodeOnWorker(const std::shared_ptr<GifFrames>& frames, const QString& path)
{
    frames->pending_ = true;
    std::weak_ptr<GifFrames> entry = frames;
    QThreadPool::globalInstance()->start([entry, path, size = frames->size_] {
        Decoded decoded;
        RegularFile regular(path);
        if (regular.isOpen() && regular.size() <= kLargestPicture) {
            RegularFileDevice device(std::move(regular));
            QImageReader reader(&device);
            qint64 kept = 0;
            while (reader.canRead() && kept <= kMostDecodedBytes) {
                QImage image = reader.read();
                if (image.isNull()) {
                    decoded.failed = true;
                    break;
                }
                const int delay = reader.nextImageDelay();
                image = prepared(std::move(image), size);
                kept += image.sizeInBytes();
                decoded.frames.emplace_back(std::move(image), delay);
            }
            decoded.loopCount = reader.loopCount();
        }
        QMetaObject::invokeMethod(
            qApp,
            [entry, decoded = std::move(decoded)]() mutable {
                if (auto held = entry.lock())
                    held->adopt(std::move(decoded));
            },
            Qt::QueuedConnection);
    });
}

void GifFrames::adopt(Decoded&& decoded)
{
    pending_ = false;
    for (auto& [image, delay] : decoded.frames)
        frames_.push_back({QPixmap::fromImage(std::move(image)), delay});
    loopCount_ = decoded.loopCount;
    failed_ = decoded.failed;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [context, done] : waiting)
        if (context)
            done();
}

void GifFrames::whenReady(QObject* context, std::function<void()> done)
{
    if (!pending_) {
        done();
        return;
    }
    waiting_.emplace_back(context, std::move(done));
}

GifFrames::GifFrames(const QString&, const QSize& size) : size_(size) { ++gDecodes; }

void GifFrames::openForFrames(const QString& path)
{
    // Decoded from the file as the frames are needed; only a regular file of
    // a size a picture can have is opened at all.
    RegularFile regular(path);
    if (!regular.isOpen() || regular.size() > kLargestPicture)
        return;
    file_ = std::make_unique<RegularFileDevice>(std::move(regular));
    reader_ = std::make_unique<QImageReader>(file_.get());
}

GifFrames::~GifFrames() = default;

const GifFrames::Frame* GifFrames::frame(int i)
{
    if (i < 0)
        return nullptr;
    while (static_cast<int>(frames_.size()) <= i && reader_)
        if (!readNext())
            break;
    return i < static_cast<int>(frames_.size()) ? &frames_[static_cast<std::size_t>(i)] : nullptr;
}

QRect GifFrames::changed(int from, int to)
{
    const auto key = std::make_pair(from, to);
    if (auto it = changes_.find(key); it != changes_.end())
        return it->second;
    const Frame* a = frame(from);
    const Frame* b = frame(to);
    if (!b)
        return {};
    QRect part(QPoint(0, 0), b->pixmap.size());
    const QImage before = a ? a->pixmap.toImage() : QImage();
    const QImage after = b->pixmap.toImage();
    if (!before.isNull() && before.size() == after.size() && before.format() == after.format() && after.depth() == 32) {
        int left = after.width(), right = -1, top = after.height(), bottom = -1;
        for (int y = 0; y < after.height(); ++y) {
            const auto* p = reinterpret_cast<const quint32*>(before.constScanLine(y));
            const auto* q = reinterpret_cast<const quint32*>(after.constScanLine(y));
            int x = 0;
            while (x < after.width() && p[x] == q[x])
                ++x;
            if (x == after.width())
                continue;
            int last = after.width() - 1;
            while (p[last] == q[last])
                --last;
            left = std::min(left, x);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
        part = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    changes_[key] = part;
    return part;
}

// Reads one more frame; at the end of the file (or on a frame that cannot
// be decoded) the reader is closed and false returned.
bool GifFrames::readNext()
{
    if (reader_->canRead()) {
        QImage image = reader_->read();
        if (!image.isNull()) {
            Frame f;
            f.delay = reader_->nextImageDelay();
            f.pixmap = QPixmap::fromImage(prepared(std::move(image), size_));
            frames_.push_back(std::move(f));
            return true;
        }
        failed_ = true;
    }
    loopCount_ = reader_->loopCount();
    reader_.reset();
    file_.reset();
    return false;
}

int GifFrames::liveEntries()
{
    dropExpired();
    return static_cast<int>(registry().size());
}

int GifFrames::decodesStarted() { return gDecodes; }

} // namespace zv
