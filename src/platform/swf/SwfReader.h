#pragma once
// Bounded little-endian byte and bit reader. Reading past the end never
// touches memory outside the buffer: it yields zeros and sets failed().
#include "platform/swf/SwfTypes.h"

#include <QByteArray>
#include <QRect>

#include <cstddef>
#include <cstdint>

namespace zv::swf {

class Reader {
public:
    Reader() = default;
    Reader(const char* data, std::size_t size) : d_(reinterpret_cast<const std::uint8_t*>(data)), size_(size) {}
    explicit Reader(const QByteArray& a) : Reader(a.constData(), std::size_t(a.size())) {}

    bool failed() const { return failed_; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool atEnd() const { return remaining() == 0; }
    const char* current() const { return reinterpret_cast<const char*>(d_ + pos_); }

    void align()
    {
        if (bit_) {
            bit_ = 0;
            ++pos_;
        }
    }
    void seek(std::size_t p);
    void skip(std::size_t n);
    // A reader over the next n bytes (fewer when the buffer ends first); this
    // reader moves past them.
    Reader sub(std::size_t n);
    QByteArray bytes(std::size_t n);
    QByteArray rest() { return bytes(remaining()); }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t s16() { return std::int16_t(u16()); }
    double fixed8() { return s16() / 256.0; }
    QByteArray cstring(); // up to the NUL, which is consumed

    std::uint32_t ub(int n);
    std::int32_t sb(int n);
    double fb(int n) { return sb(n) / 65536.0; }

    QRect rect(); // twips, as x, y, width, height
    Matrix matrix();
    ColorTransform cxform(bool withAlpha);
    QColor rgb();
    QColor rgba();

private:
    const std::uint8_t* d_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    int bit_ = 0; // bits of d_[pos_] already consumed
    bool failed_ = false;
};

// The tag stream of a file: signature checked, body decompressed. Output is
// capped so a file that lies about its length cannot take memory without
// bound; a damaged stream yields what was decoded before the damage.
struct FileBody {
    bool ok = false;
    int version = 0;
    QByteArray body; // everything after the 8-byte header
    QString error;
};
FileBody decodeFile(const QByteArray& file);

// Inflates a zlib stream, stopping at `limit` bytes of output.
QByteArray inflateLimited(const char* data, std::size_t size, std::size_t limit);

// Hard limits that keep a hostile file cheap.
namespace limits {
constexpr std::size_t maxBody = 64u << 20;           // decompressed movie bytes
constexpr std::int64_t maxBitmapPixels = 16ll << 20; // one bitmap
constexpr std::int64_t maxMoviePixels = 32ll << 20;  // all bitmaps of a movie
constexpr int maxFrames = 16000;                     // per timeline
constexpr std::size_t maxControlTags = 1u << 20;     // per movie
constexpr int maxNesting = 24;                       // sprites within sprites
constexpr int maxInstances = 50000;                  // live display objects per player
constexpr int maxActionRunsPerTick = 200;
} // namespace limits

} // namespace zv::swf
