#include "platform/swf/SwfFrameCache.h"

#include <functional>

namespace zv::swf {

std::size_t FrameCache::KeyHash::operator()(const Key& k) const noexcept
{
    std::size_t h = std::hash<const void*>()(k.movie);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::size_t(k.size.width()));
    mix(std::size_t(k.size.height()));
    mix(std::size_t(k.mode));
    mix(std::size_t(k.antialias));
    mix(std::size_t(k.frame));
    return h;
}

QImage FrameCache::find(const Key& key)
{
    auto it = map_.find(key);
    if (it == map_.end()) {
        ++misses_;
        return {};
    }
    ++hits_;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->picture;
}

void FrameCache::insert(const Key& key, std::shared_ptr<const Movie> movie, const QImage& picture)
{
    if (picture.isNull() || !movie || movie.get() != key.movie)
        return;
    if (auto old = map_.find(key); old != map_.end())
        drop(old->second);
    const std::size_t size = std::size_t(picture.sizeInBytes());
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
        auto next = std::next(it);
        if (it->key.movie == movie && it->key.size == size)
            drop(it);
        it = next;
    }
}

void FrameCache::clear()
{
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
