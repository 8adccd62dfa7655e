#pragma once
// Drawn frames of movies kept as pictures, so that a movie which loops
// through the same few pictures draws each of them once per size, and two
// players showing the same movie at the same size draw it once between them.
// The pictures together never take more than the budget: a picture that
// would go over it pushes out the ones least recently used.
#include "platform/swf/SwfTypes.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

namespace zv::swf {

class Movie;

class FrameCache {
public:
    static constexpr std::size_t defaultBudget = std::size_t(8) << 20;   // bytes

    // One drawn picture: which movie, at which size, how it was fitted and
    // smoothed, and the frame of the main timeline.
    struct Key {
        const Movie* movie = nullptr;
        QSize size;
        ScaleMode mode = ScaleMode::ShowAll;
        bool antialias = true;
        int frame = 0;
        bool operator==(const Key&) const = default;
    };

    explicit FrameCache(std::size_t budget = defaultBudget) : budget_(budget) {}
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // The picture kept for `key` (null when none), which becomes the most
    // recently used.
    QImage find(const Key& key);
    // Keeps `picture` for `key`, dropping the least recently used pictures
    // until it fits; a picture larger than the whole budget is not kept. The
    // cache holds `movie` while it keeps a picture of it, so the key's movie
    // cannot be replaced by another at the same address.
    void insert(const Key& key, std::shared_ptr<const Movie> movie, const QImage& picture);
    // Drops every picture of `movie` at `size` (a player changed its size).
    void forget(const Movie* movie, QSize size);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    int entries() const { return int(map_.size()); }
    // Finds that found a picture, and finds that did not, since the start.
    std::size_t hits() const { return hits_; }
    std::size_t misses() const { return misses_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const Movie> movie;
        QImage picture;
        std::size_t bytes = 0;
    };
    using List = std::list<Entry>;          // most recently used first

    void drop(List::iterator it);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t hits_ = 0, misses_ = 0;
    List lru_;
    std::unordered_map<Key, List::iterator, KeyHash> map_;
};

} // namespace zv::swf
