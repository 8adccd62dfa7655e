/*
 * Implements the bounds-checked primitives of Reader and the decoding of a whole file before
 * parsing. Each byte-level read aligns to a byte boundary first. A read past the end returns zeros
 * or a shortened result and sets failed_, so a caller can read a whole record and check failed()
 * once. Bit fields are read most significant bit first, tracked by bit_, and rect, matrix and
 * cxform are assembled from them. decodeFile checks the signature, then copies, inflates or
 * LZMA-decodes the body, capped at limits::maxBody.
 */
#include "platform/swf/SwfReader.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zv::swf {

void Reader::seek(std::size_t p)
{
    bit_ = 0;
    // Seeking beyond the end clamps to the end and marks failure. The bit position is reset either
    // way.
    if (p > size_) {
        failed_ = true;
        p = size_;
    }
    pos_ = p;
}

void Reader::skip(std::size_t n)
{
    align();
    // An oversized skip leaves the reader at its end rather than past it.
    if (n > remaining()) {
        failed_ = true;
        pos_ = size_;
        return;
    }
    pos_ += n;
}

Reader Reader::sub(std::size_t n)
{
    align();
    if (n > remaining()) {
        n = remaining();
        failed_ = true;
    }
    // The sub-reader points into the same bytes without copying, so it is valid only while the
    // underlying buffer lives.
    Reader r(reinterpret_cast<const char*>(d_ + pos_), n);
    pos_ += n;
    return r;
}

QByteArray Reader::bytes(std::size_t n)
{
    align();
    if (n > remaining()) {
        n = remaining();
        failed_ = true;
    }
    QByteArray a(reinterpret_cast<const char*>(d_ + pos_), qsizetype(n));
    pos_ += n;
    return a;
}

std::uint8_t Reader::u8()
{
    align();
    if (pos_ >= size_) {
        failed_ = true;
        return 0;
    }
    return d_[pos_++];
}

std::uint16_t Reader::u16()
{
    // The low byte is stored first so that it is read before the high byte. Within one expression
    // the order of the two u8 calls would be unspecified.
    std::uint16_t lo = u8();
    return std::uint16_t(lo | (u8() << 8));
}

std::uint32_t Reader::u32()
{
    std::uint32_t lo = u16();
    return lo | (std::uint32_t(u16()) << 16);
}

QByteArray Reader::cstring()
{
    align();
    std::size_t start = pos_;
    // Without a NUL, the rest of the buffer becomes the string and the reader fails.
    while (pos_ < size_ && d_[pos_] != 0)
        ++pos_;
    QByteArray s(reinterpret_cast<const char*>(d_ + start), qsizetype(pos_ - start));
    if (pos_ < size_)
        ++pos_;
    else
        failed_ = true;
    return s;
}

std::uint32_t Reader::ub(int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        if (pos_ >= size_) {
            failed_ = true;
            return 0;
        }
        // bit_ counts the bits already taken from the current byte. For example, byte 0xA0 read
        // with ub(3) yields bits 1,0,1, so 5, leaving bit_ at 3.
        int bit = (d_[pos_] >> (7 - bit_)) & 1;
        v = (v << 1) | std::uint32_t(bit);
        if (++bit_ == 8) {
            bit_ = 0;
            ++pos_;
        }
    }
    return v;
}

std::int32_t Reader::sb(int n)
{
    // A width of zero reads nothing and yields 0.
    if (n <= 0)
        return 0;
    std::uint32_t v = ub(n);
    // This is sign extension. For example, with n=5 the raw value 30 (11110b) has its top bit set,
    // so the bits above are filled and the result is -2. A width of 32 already fills the word.
    if (n < 32 && (v & (1u << (n - 1))))
        v |= ~((1u << n) - 1);
    return std::int32_t(v);
}

QRect Reader::rect()
{
    align();
    // A single 5-bit width applies to all four coordinates.
    int n = int(ub(5));
    std::int32_t x0 = sb(n), x1 = sb(n), y0 = sb(n), y1 = sb(n);
    align();
    // Clamping to ±2^29 keeps each coordinate and the width or height, computed in 64 bits, within
    // int.
    auto clampi = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29)); };
    return QRect(clampi(x0), clampi(y0), clampi(std::int64_t(x1) - x0), clampi(std::int64_t(y1) - y0));
}

Matrix Reader::matrix()
{
    align();
    Matrix m;
    // The scale and rotate pairs are optional, each behind its own flag. The translation width is
    // always present.
    if (ub(1)) {
        int n = int(ub(5));
        // fb reads 16.16 fixed point: 65536 gives 1.0, and -32768 gives -0.5.
        m.a = float(fb(n));
        m.d = float(fb(n));
    }
    if (ub(1)) {
        int n = int(ub(5));
        m.b = float(fb(n));
        m.c = float(fb(n));
    }
    int n = int(ub(5));
    m.tx = float(sb(n));
    m.ty = float(sb(n));
    align();
    return m;
}

ColorTransform Reader::cxform(bool withAlpha)
{
    align();
    ColorTransform c;
    // The add flag comes before the multiply flag in the bits, but the multiply terms are read
    // first. All terms share one 4-bit width.
    bool hasAdd = ub(1), hasMult = ub(1);
    int n = int(ub(4));
    if (hasMult) {
        // Multipliers are 8.8 fixed point, so 256 gives 1.0 and 128 gives 0.5.
        c.rm = sb(n) / 256.0f;
        c.gm = sb(n) / 256.0f;
        c.bm = sb(n) / 256.0f;
        if (withAlpha)
            c.am = sb(n) / 256.0f;
    }
    if (hasAdd) {
        c.ra = float(sb(n));
        c.ga = float(sb(n));
        c.ba = float(sb(n));
        if (withAlpha)
            c.aa = float(sb(n));
    }
    align();
    return c;
}

QColor Reader::rgb()
{
    int r = u8(), g = u8(), b = u8();
    return QColor(r, g, b);
}

QColor Reader::rgba()
{
    int r = u8(), g = u8(), b = u8(), a = u8();
    return QColor(r, g, b, a);
}

QByteArray inflateLimited(const char* data, std::size_t size, std::size_t limit)
{
    QByteArray out;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // avail_in is a uInt, so the input length is capped at 0x7fffffff instead of wrapping.
    z.avail_in = uInt(std::min<std::size_t>(size, 0x7fffffff));
    std::size_t chunk = 64 * 1024;
    // Output grows in chunks that double from 64 KiB up to 4 MiB. A chunk never passes limit, and
    // after each call the buffer is cut back to what inflate wrote.
    while (std::size_t(out.size()) < limit) {
        std::size_t want = std::min(chunk, limit - std::size_t(out.size()));
        qsizetype old = out.size();
        out.resize(old + qsizetype(want));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + old);
        z.avail_out = uInt(want);
        int rc = inflate(&z, Z_NO_FLUSH);
        out.resize(old + qsizetype(want - z.avail_out));
        // Whatever was inflated before this point is kept and returned.
        if (rc != Z_OK)
            break; // end of stream, damage, or no progress possible
        if (z.avail_out != 0 && z.avail_in == 0)
            break; // input used up
        chunk = std::min<std::size_t>(chunk * 2, 4u << 20);
    }
    inflateEnd(&z);
    return out;
}

namespace {

QByteArray unlzma(const QByteArray& file, std::size_t expected)
{
    // Rebuild the classic .lzma header: 5 property bytes + 64-bit size.
    QByteArray in;
    // Bytes 12..16 are the five property bytes and the compressed stream starts at 17. The decoder
    // expects the properties, then an 8-byte little-endian size, then the stream. The size used is
    // expected, which is already capped.
    in.append(file.constData() + 12, 5);
    std::uint64_t size = expected;
    for (int i = 0; i < 8; ++i)
        in.append(char((size >> (8 * i)) & 0xff));
    in.append(file.constData() + 17, file.size() - 17);

    QByteArray out;
    lzma_stream s = LZMA_STREAM_INIT;
    // The decoder's memory use is limited to 128 MiB. If it fails to start, an empty result
    // follows, which decodeFile reports as no movie data.
    if (lzma_alone_decoder(&s, 128u << 20) != LZMA_OK)
        return out;
    s.next_in = reinterpret_cast<const std::uint8_t*>(in.constData());
    s.avail_in = std::size_t(in.size());
    std::size_t chunk = 64 * 1024;
    while (std::size_t(out.size()) < expected) {
        std::size_t want = std::min(chunk, expected - std::size_t(out.size()));
        qsizetype old = out.size();
        out.resize(old + qsizetype(want));
        s.next_out = reinterpret_cast<std::uint8_t*>(out.data() + old);
        s.avail_out = want;
        // LZMA_FINISH is used because all of the input is supplied at once.
        lzma_ret rc = lzma_code(&s, LZMA_FINISH);
        out.resize(old + qsizetype(want - s.avail_out));
        // LZMA_STREAM_END or an error stops the loop with the output decoded so far.
        if (rc != LZMA_OK)
            break;
        if (s.avail_out != 0 && s.avail_in == 0)
            break;
        chunk = std::min<std::size_t>(chunk * 2, 4u << 20);
    }
    lzma_end(&s);
    return out;
}

} // namespace

FileBody decodeFile(const QByteArray& file)
{
    FileBody f;
    if (file.size() < 8) {
        f.error = QStringLiteral("too short to be a movie");
        return f;
    }
    const char sig = file[0];
    // The accepted signatures are FWS (stored), CWS (zlib) and ZWS (LZMA). Byte 3 is the version.
    if (file[1] != 'W' || file[2] != 'S' || (sig != 'F' && sig != 'C' && sig != 'Z')) {
        f.error = QStringLiteral("not a SWF movie");
        return f;
    }
    f.version = std::uint8_t(file[3]);
    Reader h(file);
    h.skip(4);
    std::uint32_t fileLength = h.u32();
    // The header's length counts its own 8 bytes. For example, 1000 gives 992. A length of 8 or
    // less, or one over the cap, uses maxBody.
    std::size_t expected = fileLength > 8 ? std::min<std::size_t>(fileLength - 8, limits::maxBody) : limits::maxBody;
    if (sig == 'F') {
        // A stored body ignores the declared length and takes everything after the header, up to
        // the cap.
        f.body = file.mid(8, qsizetype(std::min<std::size_t>(std::size_t(file.size()) - 8, limits::maxBody)));
    } else if (sig == 'C') {
        f.body = inflateLimited(file.constData() + 8, std::size_t(file.size()) - 8, expected);
    } else {
        if (file.size() < 17) {
            f.error = QStringLiteral("truncated LZMA header");
            return f;
        }
        f.body = unlzma(file, expected);
    }
    // Only an empty result is an error. A truncated or damaged body is still accepted as ok.
    if (f.body.isEmpty()) {
        f.error = QStringLiteral("no movie data");
        return f;
    }
    f.ok = true;
    return f;
}

} // namespace zv::swf
