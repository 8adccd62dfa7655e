#pragma once
// Drawn frames of movies kept as pictures, so that a movie which loops
// through the same few pictures draws each of them once per size, and two
// players showing the same movie at the same size draw it once between them.
// The pictures together never take more than the budget: a picture that
// would go over it pushes out the ones least recently used.
#include "platform/swf/SwfTypes.h"

#include <QImage>
#include <QPainter>
#include <QSize>

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zv::swf {

class Movie;

class FrameCache {
public:
    // Bytes per window: a loop of the 24 tiles of a board on a 1024 x 768
    // screen (twelve movies of 24 frames, most tiles a size of their own as
    // their places round to pixels) takes about 16 MB; a loop that does not
    // fit finds nothing, since the least recently used picture is always the
    // next one wanted.
    static constexpr std::size_t defaultBudget = std::size_t(24) << 20;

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

    // A kept picture: `image` drawn at `offset`, over `fill` (a premultiplied
    // opaque colour) on the whole size when the picture is plain that colour
    // around the image.
    struct Picture {
        QImage image;
        QPoint offset;
        std::optional<QRgb> fill;
        bool isNull() const { return image.isNull(); }
    };
    // `full` as a picture: when its pixels around some rectangle are all
    // `background` (premultiplied, opaque), that rectangle alone over the
    // colour; otherwise `full` itself.
    static Picture pack(const QImage& full, QRgb background);
    // Draws `picture` with its top left corner at `at`.
    static void draw(QPainter& painter, QPoint at, QSize size, const Picture& picture);
    // Fills what lies in `whole` around `inner` with `colour`, each pixel
    // once: at most four strips.
    static void fillAround(QPainter& painter, const QRect& whole, const QRect& inner, const QColor& colour);

    explicit FrameCache(std::size_t budget = defaultBudget) : budget_(budget) {}
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // The picture kept for `key` (null when none), which becomes the most
    // recently used.
    Picture find(const Key& key);
    // The same, or else the picture of the same movie, fit and frame at a
    // size up to `slack` pixels wider or higher or narrower or lower (tiles
    // of a board differ by the pixel that rounding their places adds);
    // `key.size` becomes the size of the picture found.
    Picture findNear(Key& key, int slack);
    // Keeps `picture` for `key`, dropping the least recently used pictures
    // until it fits; a picture larger than the whole budget is not kept. The
    // cache holds `movie` while it keeps a picture of it, so the key's movie
    // cannot be replaced by another at the same address.
    void insert(const Key& key, std::shared_ptr<const Movie> movie, const Picture& picture);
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
        Picture picture;
        std::size_t bytes = 0;
    };
    using List = std::list<Entry>; // most recently used first

    void drop(List::iterator it);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t hits_ = 0, misses_ = 0;
    List lru_;
    std::unordered_map<Key, List::iterator, KeyHash> map_;
};

} // namespace zv::swf
