// Bitmap tags: JPEG (with shared tables and alpha planes), PNG and GIF in
// JPEG tags, and the zlib "lossless" formats.
#include "platform/swf/SwfParse.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace zv::swf::detail {

namespace {

// Four bytes matched only as a whole; spliceJpeg cuts them at the very start and once more further
// in.
const QByteArray kBadHeader("\xFF\xD9\xFF\xD8", 4);

// Some encoders put an empty image (EOI, SOI) in front of the real one.
QByteArray spliceJpeg(QByteArray data)
{
    if (data.startsWith(kBadHeader))
        data.remove(0, 4);
    // Only the first later match is cut, and only when it lies before the `sof` marker or no such
    // marker is found; a match after `sof` is kept.
    qsizetype bad = data.indexOf(kBadHeader);
    qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    if (bad > 0 && (sof < 0 || bad < sof))
        data.remove(bad, 4);
    return data;
}

// Charges w·h pixels against a budget the caller shares across bitmaps, and a refused image costs
// nothing. Example: from 1,000,000, a 640×480 image leaves 692,800 and a second leaves 385,600. A
// third is then refused. The product is taken in 64 bits.
bool budgetAllows(std::int64_t w, std::int64_t h, std::int64_t& budget)
{
    std::int64_t px = w * h;
    if (w <= 0 || h <= 0 || px > limits::maxBitmapPixels || px > budget)
        return false;
    budget -= px;
    return true;
}

// The size comes from the header before any pixel is decoded, so the limits are checked first. The
// budget stays charged if the read then fails.
QImage decodeImage(const QByteArray& data, std::int64_t& budget)
{
    QBuffer buf;
    buf.setData(data);
    if (!buf.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    if (!size.isValid() || !budgetAllows(size.width(), size.height(), budget))
        return {};
    QImage img = reader.read();
    if (img.isNull())
        return {};
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Anything without a PNG or GIF signature counts as JPEG, so it is spliced and may take an alpha
// plane.
bool isJpeg(const QByteArray& d) { return !d.startsWith("\x89PNG") && !d.startsWith("GIF8"); }

// Alpha plane of JPEG3/4; colours are clamped to alpha to stay premultiplied.
void applyAlpha(QImage& img, const QByteArray& packed)
{
    const std::size_t n = std::size_t(img.width()) * std::size_t(img.height());
    // One byte per pixel, row by row; inflation stops at n bytes, and a shorter plane leaves the
    // image untouched.
    QByteArray alpha = inflateLimited(packed.constData(), std::size_t(packed.size()), n);
    if (std::size_t(alpha.size()) < n)
        return;
    const auto* a = reinterpret_cast<const std::uint8_t*>(alpha.constData());
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            int al = *a++;
            QRgb p = row[x];
            row[x] = qRgba(std::min(qRed(p), al), std::min(qGreen(p), al), std::min(qBlue(p), al), al);
        }
    }
}

// Table and rows come from one zlib stream. Format 3 indexes a table of 1 to 256 entries, format 4
// packs big-endian 5-bit channels and is refused with alpha, and format 5 takes 4 bytes per pixel.
QImage readLossless(Reader& r, bool withAlpha, std::int64_t& budget)
{
    int format = r.u8();
    int w = r.u16(), h = r.u16();
    int tableSize = format == 3 ? r.u8() + 1 : 0;
    if (r.failed() || (format != 3 && format != 4 && format != 5) || (format == 4 && withAlpha))
        return {};
    if (!budgetAllows(w, h, budget))
        return {};
    const std::size_t entry = withAlpha ? 4 : 3;
    // Rows are padded to 4 bytes: for w = 5, format 3 rows take (5+3)&~3 = 8 bytes, format 4 rows
    // (10+3)&~3 = 12, and format 5 rows 20.
    std::size_t stride = format == 3   ? (std::size_t(w) + 3) & ~std::size_t(3)
                         : format == 4 ? (std::size_t(w) * 2 + 3) & ~std::size_t(3)
                                       : std::size_t(w) * 4;
    std::size_t tableBytes = format == 3 ? std::size_t(tableSize) * entry : 0;
    QByteArray packed = r.rest();
    QByteArray data = inflateLimited(packed.constData(), std::size_t(packed.size()), tableBytes + stride * std::size_t(h));
    const auto* d = reinterpret_cast<const std::uint8_t*>(data.constData());
    const std::size_t have = std::size_t(data.size());

    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    // Short data leaves the remaining pixels transparent, since each loop returns the image as
    // soon as the data runs out.
    img.fill(Qt::transparent);
    // Indices past the table read as black, or as transparent with alpha.
    std::vector<QRgb> table(256, withAlpha ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    for (int i = 0; i < tableSize && std::size_t(i + 1) * entry <= have; ++i) {
        const std::uint8_t* e = d + std::size_t(i) * entry;
        if (withAlpha) {
            int a = e[3];
            table[std::size_t(i)] = qRgba(std::min<int>(e[0], a), std::min<int>(e[1], a), std::min<int>(e[2], a), a);
        } else {
            table[std::size_t(i)] = qRgb(e[0], e[1], e[2]);
        }
    }
    for (int y = 0; y < h; ++y) {
        std::size_t rowStart = tableBytes + stride * std::size_t(y);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (format == 3) {
                std::size_t at = rowStart + std::size_t(x);
                if (at >= have)
                    return img;
                out[x] = table[d[at]];
            } else if (format == 4) {
                std::size_t at = rowStart + std::size_t(x) * 2;
                if (at + 2 > have)
                    return img;
                int v = (d[at] << 8) | d[at + 1];
                // Spreads 0–31 over 0–255 with rounding: 16 gives (4080+15)/31 = 132, and 31 gives
                // 255.
                auto five = [](int c) { return (c * 255 + 15) / 31; };
                out[x] = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
            } else {
                std::size_t at = rowStart + std::size_t(x) * 4;
                if (at + 4 > have)
                    return img;
                if (withAlpha) {
                    int a = d[at];
                    out[x] = qRgba(std::min<int>(d[at + 1], a), std::min<int>(d[at + 2], a), std::min<int>(d[at + 3], a), a);
                } else {
                    out[x] = qRgb(d[at + 1], d[at + 2], d[at + 3]);
                }
            }
        }
    }
    return img;
}

} // namespace

// The id is read for every code; an unknown code or a failed decode yields a character with a null
// image.
std::shared_ptr<BitmapChar> readBitmap(Reader& r, int code, const QByteArray& jpegTables, std::int64_t& budget)
{
    auto bmp = std::make_shared<BitmapChar>();
    bmp->id = r.u16();
    switch (code) {
    case 6: {
        QByteArray data = spliceJpeg(r.rest());
        // The tables' last two bytes and the body's first two are dropped before joining them. If
        // that decode fails, the body is decoded alone.
        if (!jpegTables.isEmpty()) {
            QByteArray tables = spliceJpeg(jpegTables);
            if (tables.endsWith("\xFF\xD9"))
                tables.chop(2);
            QByteArray body = data.startsWith("\xFF\xD8") ? data.mid(2) : data;
            bmp->image = decodeImage(tables + body, budget);
        }
        if (bmp->image.isNull())
            bmp->image = decodeImage(data, budget);
        break;
    }
    case 21:
        bmp->image = decodeImage(spliceJpeg(r.rest()), budget);
        break;
    case 35:
    case 90: {
        // Length of the image data; code 90 skips a u16 after it, and all the rest is a zlib alpha
        // plane, used only on JPEG data.
        std::uint32_t offset = r.u32();
        if (code == 90)
            r.u16();
        QByteArray data = r.bytes(offset);
        QByteArray alpha = r.rest();
        bool jpeg = isJpeg(data);
        bmp->image = decodeImage(jpeg ? spliceJpeg(data) : data, budget);
        if (jpeg && !bmp->image.isNull() && !alpha.isEmpty())
            applyAlpha(bmp->image, alpha);
        break;
    }
    case 20:
    case 36:
        bmp->image = readLossless(r, code == 36, budget);
        break;
    default:
        break;
    }
    return bmp;
}

} // namespace zv::swf::detail
