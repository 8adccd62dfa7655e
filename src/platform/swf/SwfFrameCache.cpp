/*
 * Keeps drawn movie frames in a least-recently-used cache keyed by movie, size, scale mode,
 * antialiasing and frame. A std::list holds the entries with the most recently used first, and an
 * unordered_map points from each key to its list node, so find and insert put an entry at the
 * front and eviction takes from the back. pack trims a rendered frame to the part that differs
 * from an opaque background colour, and draw repaints that colour around the kept image through
 * fillAround. bytes_ tracks the summed image sizes against budget_, and drop removes an entry from
 * both containers and from that sum at once.
 */
#include "platform/swf/SwfFrameCache.h"

#include <algorithm>
#include <functional>

namespace zv::swf {

std::size_t FrameCache::KeyHash::operator()(const Key& k) const noexcept
{
    std::size_t h = std::hash<const void*>()(k.movie);
    // Each field is folded into h with the golden-ratio constant and two shifts, so keys that
    // differ in one field still land in different buckets.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::size_t(k.size.width()));
    mix(std::size_t(k.size.height()));
    mix(std::size_t(k.mode));
    mix(std::size_t(k.antialias));
    mix(std::size_t(k.frame));
    return h;
}

FrameCache::Picture FrameCache::pack(const QImage& full, QRgb background)
{
    // Trimming needs a single opaque colour to compare against and rows that can be read as QRgb;
    // any other image is kept whole with no fill.
    if (full.isNull() || qAlpha(background) != 255 || full.format() != QImage::Format_ARGB32_Premultiplied)
        return {full, {}, {}};
    // The rectangle starts inverted; if bottom stays -1, no row held a pixel that differs from the
    // background.
    int top = full.height(), bottom = -1, left = full.width(), right = -1;
    for (int y = 0; y < full.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(full.constScanLine(y));
        int x0 = 0;
        while (x0 < full.width() && row[x0] == background)
            ++x0;
        if (x0 == full.width())
            continue;
        int x1 = full.width() - 1;
        // No bound check is needed here: the left scan stopped at x0 on a non-background pixel, so
        // this scan stops at x0 at the latest.
        while (row[x1] == background)
            --x1;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    // A 1x1 copy keeps the picture non-null so that insert accepts it; draw fills the rest of the
    // size with the colour.
    if (bottom < 0) // background only
        return {full.copy(0, 0, 1, 1), {}, background};
    const QRect inside(QPoint(left, top), QPoint(right, bottom));
    if (inside == full.rect())
        return {full, {}, {}};
    // Example: a 100x80 frame whose other pixels span x 10..89 and y 5..74 keeps an 80x70 copy at
    // offset (10, 5).
    return {full.copy(inside), inside.topLeft(), background};
}

void FrameCache::draw(QPainter& painter, QPoint at, QSize size, const Picture& picture)
{
    const QRect image(at + picture.offset, picture.image.size());
    if (picture.fill) {
        // The image was drawn over the opaque colour and covers its own
        // rectangle: the colour goes only around it, each pixel painted once.
        fillAround(painter, QRect(at, size), image, QColor::fromRgba(*picture.fill));
    }
    painter.drawImage(image.topLeft(), picture.image);
}

void FrameCache::fillAround(QPainter& painter, const QRect& whole, const QRect& inner, const QColor& colour)
{
    // With whole 0..99 x 0..79 and inner 10..89 x 5..74, the strips are rows 0..4 and 75..79 at
    // full width, plus columns 0..9 and 90..99 over rows 5..74. A strip whose inner edge touches
    // whole is inverted and skipped as invalid.
    const QRect in = inner & whole;
    if (in.isEmpty()) {
        painter.fillRect(whole, colour);
        return;
    }
    const QRect strips[] = {
        QRect(QPoint(whole.left(), whole.top()), QPoint(whole.right(), in.top() - 1)),       // above
        QRect(QPoint(whole.left(), in.bottom() + 1), QPoint(whole.right(), whole.bottom())), // below
        QRect(QPoint(whole.left(), in.top()), QPoint(in.left() - 1, in.bottom())),           // left
        QRect(QPoint(in.right() + 1, in.top()), QPoint(whole.right(), in.bottom())),         // right
    };
    for (const QRect& strip : strips)
        if (strip.isValid())
            painter.fillRect(strip, colour);
}

FrameCache::Picture FrameCache::find(const Key& key)
{
    // This is a copy because findNear writes the found size back into its key.
    Key exact = key;
    return findNear(exact, 0);
}

FrameCache::Picture FrameCache::findNear(Key& key, int slack)
{
    // The exact size is tried first. After that, the first hit in scan order wins (lowest dw, then
    // lowest dh), so slack 1 tries up to nine sizes.
    auto it = map_.find(key);
    for (int dw = -slack; dw <= slack && it == map_.end(); ++dw)
        for (int dh = -slack; dh <= slack && it == map_.end(); ++dh) {
            Key near = key;
            near.size += QSize(dw, dh);
            it = map_.find(near);
        }
    if (it == map_.end()) {
        ++misses_;
        return {};
    }
    ++hits_;
    key.size = it->first.size;
    // splice moves the node to the front without invalidating the iterators that map_ stores.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->picture;
}

void FrameCache::insert(const Key& key, std::shared_ptr<const Movie> movie, const Picture& picture)
{
    // The picture must come with the live movie its key names, so that while the entry lives, no
    // other movie can take that address.
    if (picture.isNull() || !movie || movie.get() != key.movie)
        return;
    // The old entry is dropped first so that it is neither counted twice in bytes_ nor left stale
    // when emplace finds its key. If the new picture is then refused as too large, the key keeps
    // nothing.
    if (auto old = map_.find(key); old != map_.end())
        drop(old->second);
    const std::size_t size = std::size_t(picture.image.sizeInBytes());
    if (size > budget_)
        return;
    while (bytes_ + size > budget_ && !lru_.empty())
        drop(std::prev(lru_.end()));
    lru_.push_front(Entry{key, std::move(movie), picture, size});
    map_.emplace(key, lru_.begin());
    bytes_ += size;
}

void FrameCache::forget(const Movie* movie, QSize size)
{
    for (auto it = lru_.begin(); it != lru_.end();) {
        // next is taken before drop erases the node it points from.
        auto next = std::next(it);
        if (it->key.movie == movie && it->key.size == size)
            drop(it);
        it = next;
    }
}

void FrameCache::clear()
{
    // The hit and miss counts are kept.
    map_.clear();
    lru_.clear();
    bytes_ = 0;
}

void FrameCache::drop(List::iterator it)
{
    bytes_ -= it->bytes;
    map_.erase(it->key);
    lru_.erase(it);
}

} // namespace zv::swf
