/*
 * Builds SWF files in memory. BitWriter packs values into a byte array, with bit fields written
 * most significant bit first and multi-byte integers little-endian. ShapeBuilder collects style
 * sets and rounded edge records for the shape writers. TimelineWriter serialises each record into
 * a fresh BitWriter and hands it to tag(), which adds the code and length and appends the result
 * to tags_, counting frames as they end. SwfWriter adds character definitions, each taking an id
 * from nextId(). finish() comes last: it puts the stage rectangle, frame rate and frame count in
 * front of the collected tags, adds the end tag and the file header, and can compress everything
 * after the first eight bytes.
 */
#include "swfwriter/SwfWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace zv::swf {

// --- bits ---------------------------------------------------------------------

void BitWriter::ub(std::uint32_t v, int n)
{
    // Emits the low n bits of v, most significant first, into the pending byte cur_. Each time
    // used_ reaches 8 the byte is appended, so fields may straddle byte boundaries. Bits of v
    // above n are dropped.
    for (int i = n - 1; i >= 0; --i) {
        cur_ = std::uint8_t((cur_ << 1) | ((v >> i) & 1));
        if (++used_ == 8) {
            d_.append(char(cur_));
            cur_ = 0;
            used_ = 0;
        }
    }
}

// Signed values are written as the low n bits of their two's complement, so n must cover the
// value, as bitsSigned computes.
void BitWriter::sb(std::int32_t v, int n) { ub(std::uint32_t(v), n); }
// 16.16 fixed point: 1.5 becomes lround(1.5 * 65536) = 98304.
void BitWriter::fb(double v, int n) { sb(std::int32_t(std::lround(v * 65536)), n); }

void BitWriter::align()
{
    // Pads the partial byte with zero bits on the right. After the three bits 101, the byte
    // appended is 10100000.
    if (used_ > 0) {
        d_.append(char(cur_ << (8 - used_)));
        cur_ = 0;
        used_ = 0;
    }
}

void BitWriter::u8(int v)
{
    // Every byte-sized write aligns first, so a byte field that follows bit fields starts on the
    // next byte.
    align();
    d_.append(char(v & 0xff));
}

void BitWriter::u16(int v)
{
    // Little-endian: u16(0x1234) appends 0x34 then 0x12. u32 is two u16 writes, low half first.
    u8(v);
    u8(v >> 8);
}

void BitWriter::u32(std::uint32_t v)
{
    u16(int(v & 0xffff));
    u16(int(v >> 16));
}

void BitWriter::bytes(const QByteArray& b)
{
    align();
    d_.append(b);
}

void BitWriter::cstring(const QString& s)
{
    // UTF-8 bytes followed by a terminating zero byte.
    bytes(s.toUtf8());
    u8(0);
}

int BitWriter::bitsSigned(std::int64_t v)
{
    // Finds the smallest n from 1 to 32 whose two's complement range, -2^(n-1) to 2^(n-1)-1, holds
    // v. So 0 and -1 need 1 bit, 5 needs 4 (range -8..7), and 100 needs 8.
    int n = 1;
    while (n < 32 && (v < -(std::int64_t(1) << (n - 1)) || v >= (std::int64_t(1) << (n - 1))))
        ++n;
    return n;
}

int BitWriter::bitsUnsigned(std::uint64_t v)
{
    // Finds the smallest n with v < 2^n, capped at 32: 0 needs 0 bits, 3 needs 2, 4 needs 3. Style
    // counts use this, so a set of 3 fills gets 2-bit indexes, which can reach 3.
    int n = 0;
    while (n < 32 && v >= (std::uint64_t(1) << n))
        ++n;
    return n;
}

void BitWriter::rect(const QRect& r)
{
    align();
    // Stores xmin, xmax, ymin, ymax, taking the max edges as left + width and top + height rather
    // than QRect::right()/bottom(), which are one less. The sums are 64-bit so they cannot
    // overflow int.
    std::int64_t v[4] = {r.left(), std::int64_t(r.left()) + r.width(), r.top(), std::int64_t(r.top()) + r.height()};
    int n = 1;
    for (auto x : v)
        n = std::max(n, bitsSigned(x));
    // One 5-bit count serves all four values. QRect(0, 0, 100, 50) needs 8 bits, so 5 + 4 * 8 = 37
    // bits are written and then aligned to 5 bytes.
    ub(std::uint32_t(n), 5);
    for (auto x : v)
        sb(std::int32_t(x), n);
    align();
}

void BitWriter::matrix(const Matrix& m)
{
    align();
    // A flag, then (when set) a bit count and two fixed-point values.
    auto pair = [this](bool present, double a, double b) {
        ub(present, 1);
        if (!present)
            return;
        // The bit count is sized from the same rounded fixed values that fb() writes, so both
        // values fit in n bits.
        int n = std::max(bitsSigned(std::lround(a * 65536)), bitsSigned(std::lround(b * 65536)));
        ub(std::uint32_t(n), 5);
        fb(a, n);
        fb(b, n);
    };
    // The scale pair is written only when a or d differs from 1, and the rotate/skew pair only
    // when b or c is nonzero. The translation always has its 5-bit count, which is 0 for (0, 0),
    // so no bits follow it.
    pair(m.a != 1 || m.d != 1, m.a, m.d);
    pair(m.b != 0 || m.c != 0, m.b, m.c);
    // Translation is rounded to whole units.
    std::int32_t tx = std::int32_t(std::lround(m.tx)), ty = std::int32_t(std::lround(m.ty));
    int n = (tx == 0 && ty == 0) ? 0 : std::max(bitsSigned(tx), bitsSigned(ty));
    ub(std::uint32_t(n), 5);
    sb(tx, n);
    sb(ty, n);
    align();
}

void BitWriter::cxform(const ColorTransform& c, bool withAlpha)
{
    align();
    // Multipliers are 8.8 fixed (1.0 becomes 256) and additions are whole numbers. When withAlpha
    // is false only the first three channels are used.
    std::int32_t mult[4] = {std::int32_t(std::lround(c.rm * 256)), std::int32_t(std::lround(c.gm * 256)),
                            std::int32_t(std::lround(c.bm * 256)), std::int32_t(std::lround(c.am * 256))};
    std::int32_t add[4] = {std::int32_t(std::lround(c.ra)), std::int32_t(std::lround(c.ga)), std::int32_t(std::lround(c.ba)),
                           std::int32_t(std::lround(c.aa))};
    int k = withAlpha ? 4 : 3;
    bool hasMult = false, hasAdd = false;
    int n = 1;
    // A part is written only if some channel differs from the identity (multiplier 256, addition
    // 0). The shared bit count is sized only from the parts that are written.
    for (int i = 0; i < k; ++i) {
        hasMult |= mult[i] != 256;
        hasAdd |= add[i] != 0;
    }
    for (int i = 0; i < k; ++i) {
        if (hasMult)
            n = std::max(n, bitsSigned(mult[i]));
        if (hasAdd)
            n = std::max(n, bitsSigned(add[i]));
    }
    // The flags come add first, then mult, but the values below come mult first, then add.
    ub(hasAdd, 1);
    ub(hasMult, 1);
    ub(std::uint32_t(n), 4);
    if (hasMult)
        for (int i = 0; i < k; ++i)
            sb(mult[i], n);
    if (hasAdd)
        for (int i = 0; i < k; ++i)
            sb(add[i], n);
    align();
}

void BitWriter::rgb(const QColor& c)
{
    u8(c.red());
    u8(c.green());
    u8(c.blue());
}

void BitWriter::rgba(const QColor& c)
{
    rgb(c);
    u8(c.alpha());
}

QByteArray BitWriter::data()
{
    // Flushes any pending bits so the returned bytes are complete. Later writes continue after the
    // padding.
    align();
    return d_;
}

// --- styles -------------------------------------------------------------------

FillStyle solidFill(const QColor& c)
{
    FillStyle f;
    f.color = c;
    return f;
}

Matrix gradientBox(const QRectF& box, double degrees)
{
    // Maps the gradient square of side 32768, centred on the origin, onto box. Points are scaled
    // first, then rotated by degrees, then moved to the centre, because QTransform applies the
    // last-added operation first. A 200-unit-wide box scales x by 200 / 32768, about 0.0061.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.rotate(degrees);
    t.scale(box.width() / 32768.0, box.height() / 32768.0);
    return Matrix::fromTransform(t);
}

namespace {
FillStyle gradient(FillStyle::Kind k, const QGradientStops& stops, const Matrix& m, int spread)
{
    FillStyle f;
    f.kind = k;
    f.stops = stops;
    f.matrix = m;
    f.spread = std::uint8_t(spread);
    return f;
}
} // namespace

FillStyle linearFill(const QGradientStops& stops, const Matrix& m, int spread)
{
    return gradient(FillStyle::Linear, stops, m, spread);
}
FillStyle radialFill(const QGradientStops& stops, const Matrix& m, int spread)
{
    return gradient(FillStyle::Radial, stops, m, spread);
}

FillStyle focalFill(const QGradientStops& stops, const Matrix& m, double focal)
{
    // Focal gradients always get spread 0. The focal value is stored later as 8.8 fixed.
    FillStyle f = gradient(FillStyle::Focal, stops, m, 0);
    f.focal = focal;
    return f;
}

FillStyle bitmapFill(std::uint16_t bitmapId, const Matrix& m, bool clipped, bool smooth)
{
    FillStyle f;
    f.kind = FillStyle::Bitmap;
    f.bitmapId = bitmapId;
    f.matrix = m;
    f.clipped = clipped;
    f.smooth = smooth;
    return f;
}

LineStyle lineStyle(double width, const QColor& c, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    LineStyle l;
    l.width = width;
    l.color = c;
    l.cap = cap;
    l.join = join;
    return l;
}

// --- shape builder ----------------------------------------------------------------

int ShapeBuilder::addFill(const FillStyle& f)
{
    // Styles go into the last style set, and the returned index counts from 1 because 0 in
    // select() means no style. After newStyles() the numbering starts again at 1 for the new set.
    sets_.back().fills.push_back(f);
    return int(sets_.back().fills.size());
}

int ShapeBuilder::addLine(const LineStyle& l)
{
    sets_.back().lines.push_back(l);
    return int(sets_.back().lines.size());
}

void ShapeBuilder::newStyles()
{
    // Opens a new style set and records a style change that refers to it by index.
    // writeShapeRecords emits that set's styles at this point and switches the index bit widths to
    // match it.
    sets_.push_back(StyleSet());
    ShapeRecord r;
    r.type = ShapeRecord::Style;
    r.newStyles = true;
    r.styleSet = std::uint32_t(sets_.size() - 1);
    records_.push_back(r);
}

void ShapeBuilder::select(int fill0, int fill1, int line)
{
    ShapeRecord r;
    r.type = ShapeRecord::Style;
    // All three indexes are always written, so passing 0 clears that side or the line instead of
    // keeping the previous one.
    r.hasFill0 = r.hasFill1 = r.hasLine = true;
    r.fill0 = std::uint32_t(fill0);
    r.fill1 = std::uint32_t(fill1);
    r.line = std::uint32_t(line);
    records_.push_back(r);
}

void ShapeBuilder::moveTo(QPointF p)
{
    ShapeRecord r;
    r.type = ShapeRecord::Style;
    r.hasMove = true;
    // Points are rounded to whole units here, so bounds() and the writer see the same integer
    // coordinates.
    r.to = QPointF(std::round(p.x()), std::round(p.y()));
    records_.push_back(r);
}

void ShapeBuilder::lineTo(QPointF p)
{
    ShapeRecord r;
    // The record keeps its default type. Every reader in this file treats any non-Style record as
    // an edge from the previous point.
    r.to = QPointF(std::round(p.x()), std::round(p.y()));
    records_.push_back(r);
}

void ShapeBuilder::curveTo(QPointF c, QPointF p)
{
    ShapeRecord r;
    r.curve = true;
    r.control = QPointF(std::round(c.x()), std::round(c.y()));
    r.to = QPointF(std::round(p.x()), std::round(p.y()));
    records_.push_back(r);
}

// QPolygonF(QRectF) gives a closed five-point outline. polygon() therefore sees the last point
// equal to the first and adds no closing edge, and its positive area puts the fill on side 1.
void ShapeBuilder::rect(const QRectF& r, int fill, int line) { polygon(QPolygonF(r), fill, line); }

void ShapeBuilder::polygon(const QPolygonF& pts, int fill, int line)
{
    // Fewer than two points draws nothing, not even the style selection.
    if (pts.size() < 2)
        return;
    // Shoelace sum, which is twice the signed area. For (0,0), (10,0), (10,10), (0,10) it is 200,
    // so the fill goes on side 1 and side 0 stays empty.
    double area = 0;
    for (qsizetype i = 0; i < pts.size(); ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[(i + 1) % pts.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    // With y pointing down a positive area runs clockwise on screen: the inside is on the right.
    if (area >= 0)
        select(0, fill, line);
    else
        select(fill, 0, line);
    moveTo(pts[0]);
    for (qsizetype i = 1; i < pts.size(); ++i)
        lineTo(pts[i]);
    // Closes the outline unless the caller already repeated the first point, which avoids a
    // zero-length edge.
    if (pts.last() != pts.first())
        lineTo(pts[0]);
}

void ShapeBuilder::ellipse(QPointF c, double rx, double ry, int fill, int line)
{
    // The curves below run with increasing angle. On a y-down screen that is clockwise, like a
    // positive-area polygon, so the fill goes on side 1 here too.
    select(0, fill, line);
    const int n = 8;
    // Eight quadratic curves, each spanning 45 degrees. Each control point sits at the middle
    // angle, pushed out by 1 / cos(22.5 degrees), about 1.082, which is where the tangents at both
    // ends of the arc meet.
    const double k = 1 / std::cos(M_PI / n);
    moveTo(c + QPointF(rx, 0));
    for (int i = 1; i <= n; ++i) {
        double a = 2 * M_PI * i / n, m = a - M_PI / n;
        curveTo(c + QPointF(rx * k * std::cos(m), ry * k * std::sin(m)), c + QPointF(rx * std::cos(a), ry * std::sin(a)));
    }
}

QRect ShapeBuilder::bounds() const
{
    QRectF b;
    QPointF pen;
    double pad = 0;
    // Strokes reach half their width past the path. The widest line in any set pads all sides,
    // whether or not a record selects that line.
    for (const StyleSet& s : sets_)
        for (const LineStyle& l : s.lines)
            pad = std::max(pad, l.width / 2);
    // The exact extent of the points: a point adds no area of its own.
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first point sets all four extremes, and later points only widen them. Control points are
    // included, so a curve can give a box larger than the curve drawn.
    auto add = [&](QPointF p) {
        x0 = any ? std::min(x0, p.x()) : p.x();
        y0 = any ? std::min(y0, p.y()) : p.y();
        x1 = any ? std::max(x1, p.x()) : p.x();
        y1 = any ? std::max(y1, p.y()) : p.y();
        any = true;
        b = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    };
    // Moves add nothing on their own; only edges widen the box. With no edges the box stays empty
    // at the origin, and the result is just the padding around (0, 0).
    for (const ShapeRecord& r : records_) {
        if (r.type == ShapeRecord::Style) {
            if (r.hasMove)
                pen = r.to;
            continue;
        }
        add(pen);
        if (r.curve)
            add(r.control);
        add(r.to);
        pen = r.to;
    }
    // toAlignedRect rounds outward, so fractional padding widens the box to whole units.
    return b.adjusted(-pad, -pad, pad, pad).toAlignedRect();
}

// --- timeline -------------------------------------------------------------------

void TimelineWriter::tag(int code, const QByteArray& body)
{
    BitWriter w;
    // The short form packs code << 6 with a length below 63: code 1 with a 10-byte body becomes
    // 0x004A. The listed codes are the ones this file uses for bitmap definitions; they always
    // take the long form with a 32-bit length, even for short bodies.
    if (body.size() < 0x3f && code != 20 && code != 36 && code != 6 && code != 21 && code != 35 && code != 90) {
        w.u16((code << 6) | int(body.size()));
    } else {
        w.u16((code << 6) | 0x3f);
        w.u32(std::uint32_t(body.size()));
    }
    w.bytes(body);
    tags_.append(w.data());
}

void TimelineWriter::placeTag(int code, int depth, int character, bool move, const PlaceOptions& o, const CacheOptions& c)
{
    BitWriter w;
    // Each flag bit matches a field written below. A character of 0 means no character id is
    // written, as in modify().
    int f = (move ? 0x01 : 0) | (character ? 0x02 : 0) | (o.matrix ? 0x04 : 0) | (o.cxform ? 0x08 : 0) | (o.ratio ? 0x10 : 0)
            | (!o.name.isEmpty() ? 0x20 : 0) | (o.clipDepth ? 0x40 : 0);
    w.u8(f);
    // Only code 70 carries the second flag byte and the filter, blend, cache, visibility and
    // background fields. These always come after the name and clip depth.
    const bool effects = code == 70;
    if (effects)
        w.u8((o.filters.empty() ? 0 : 0x01) | (o.blend ? 0x02 : 0) | (c.cacheAsBitmap ? 0x04 : 0) | (c.visible ? 0x20 : 0)
             | (c.background ? 0x40 : 0));
    w.u16(depth);
    if (character)
        w.u16(character);
    if (o.matrix)
        w.matrix(*o.matrix);
    if (o.cxform)
        w.cxform(*o.cxform, true);
    if (o.ratio)
        w.u16(*o.ratio);
    if (!o.name.isEmpty())
        w.cstring(o.name);
    if (o.clipDepth)
        w.u16(*o.clipDepth);
    if (effects && !o.filters.empty())
        writeFilters(w, o.filters);
    if (effects && o.blend)
        w.u8(int(*o.blend));
    if (effects && c.cacheAsBitmap)
        w.u8(*c.cacheAsBitmap);
    if (effects && c.visible)
        w.u8(*c.visible ? 1 : 0);
    if (effects && c.background)
        w.rgba(*c.background);
    tag(code, w.data());
}

void writeFilters(BitWriter& w, const FilterList& filters)
{
    // Filter values are written either as 32-bit 16.16 fixed point or as the raw bits of an IEEE
    // single float, both little-endian.
    auto fixed = [&w](double v) { w.u32(std::uint32_t(std::int32_t(std::lround(v * 65536)))); };
    auto single = [&w](double v) {
        const float f = float(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        w.u32(bits);
    };
    // At most 255 filters are written, to match the one-byte count.
    w.u8(int(std::min<std::size_t>(filters.size(), 255)));
    for (std::size_t i = 0; i < filters.size() && i < 255; ++i) {
        const Filter& f = filters[i];
        w.u8(f.kind);
        switch (f.kind) {
        case Filter::DropShadow:
        case Filter::Glow:
        case Filter::Bevel:
        case Filter::GradientGlow:
        case Filter::GradientBevel: {
            const bool bevel = f.bevel();
            if (f.gradient()) {
                // Gradient filters store up to 255 stops: all colours first, then all ratios,
                // scaled from 0..1 to 0..255.
                const int n = int(std::min<qsizetype>(f.stops.size(), 255));
                w.u8(n);
                for (int k = 0; k < n; ++k)
                    w.rgba(f.stops[k].second);
                for (int k = 0; k < n; ++k)
                    w.u8(int(std::lround(f.stops[k].first * 255)));
            } else {
                w.rgba(f.color);
                if (bevel)
                    w.rgba(f.shadow);
            }
            fixed(f.blurX);
            fixed(f.blurY);
            // Glow has no angle or distance fields; every other kind in this group writes both.
            if (f.kind != Filter::Glow) {
                fixed(f.angle);
                fixed(f.distance);
            }
            // Strength is 8.8 fixed: 1.0 becomes 256.
            w.u16(int(std::lround(f.strength * 256)));
            // Bevels and the gradient glow share a flag byte with an OnTop bit and four bits of passes.
            const bool onTopByte = bevel || f.kind == Filter::GradientGlow;
            // hideObject clears the 0x20 bit, so that bit is set when the object is kept. Passes
            // keep 5 bits, or 4 when the OnTop bit takes the fifth. A bevel with 3 passes and
            // onTop gives 0x13 plus the other flags.
            w.u8((f.inner ? 0x80 : 0) | (f.knockout ? 0x40 : 0) | (f.hideObject ? 0 : 0x20) | (onTopByte && f.onTop ? 0x10 : 0)
                 | (f.passes & (onTopByte ? 0x0f : 0x1f)));
            break;
        }
        case Filter::Blur:
            fixed(f.blurX);
            fixed(f.blurY);
            // Blur passes fill the top five bits of the byte; the low three bits are zero.
            w.u8((f.passes & 0x1f) << 3);
            break;
        case Filter::Convolution:
            w.u8(f.matrixX);
            w.u8(f.matrixY);
            single(f.divisor);
            single(f.bias);
            // The full matrixX by matrixY kernel is written, padded with zeros when f.matrix is
            // shorter.
            for (int k = 0; k < f.matrixX * f.matrixY; ++k)
                single(std::size_t(k) < f.matrix.size() ? f.matrix[std::size_t(k)] : 0);
            w.rgba(f.defaultColor);
            w.u8((f.clamp ? 0x02 : 0) | (f.preserveAlpha ? 0x01 : 0));
            break;
        case Filter::ColorMatrix:
            // A colour matrix is always 20 floats, padded with zeros.
            for (int k = 0; k < 20; ++k)
                single(std::size_t(k) < f.matrix.size() ? f.matrix[std::size_t(k)] : 0);
            break;
        }
    }
}

// place, modify and replace differ only in the move flag and in whether a character id is written.
void TimelineWriter::place(int depth, int character, const PlaceOptions& o) { placeTag(26, depth, character, false, o); }
void TimelineWriter::modify(int depth, const PlaceOptions& o) { placeTag(26, depth, 0, true, o); }
void TimelineWriter::replace(int depth, int character, const PlaceOptions& o) { placeTag(26, depth, character, true, o); }
void TimelineWriter::placeObject3(int depth, int character, const PlaceOptions& o, const CacheOptions& c)
{
    placeTag(70, depth, character, false, o, c);
}
void TimelineWriter::modifyObject3(int depth, const PlaceOptions& o, const CacheOptions& c)
{
    placeTag(70, depth, 0, true, o, c);
}

// Writes character before depth, a matrix that is always present, and an optional colour transform
// without alpha.
void TimelineWriter::placeObject1(int depth, int character, const Matrix& m, std::optional<ColorTransform> cx)
{
    BitWriter w;
    w.u16(character);
    w.u16(depth);
    w.matrix(m);
    if (cx)
        w.cxform(*cx, false);
    tag(4, w.data());
}

void TimelineWriter::remove(int depth)
{
    BitWriter w;
    w.u16(depth);
    tag(28, w.data());
}

void TimelineWriter::removeObject1(int character, int depth)
{
    // The character id comes before the depth here, unlike remove(), which writes only the depth.
    BitWriter w;
    w.u16(character);
    w.u16(depth);
    tag(5, w.data());
}

void TimelineWriter::showFrame()
{
    // Each frame ends with an empty-body tag. frames_ is what finish() writes as the frame count.
    tag(1, {});
    ++frames_;
}

void TimelineWriter::frameLabel(const QString& name)
{
    BitWriter w;
    w.cstring(name);
    tag(43, w.data());
}

namespace {

// ACTIONRECORDs and the end byte.
void writeActions(BitWriter& w, const ActionList& actions)
{
    // Opcodes below 0x80 are a single byte. From 0x80 up, a 16-bit payload length follows, and
    // GotoFrame's payload is a 2-byte frame number.
    for (const Action& a : actions) {
        switch (a.op) {
        case Action::NextFrame:
            w.u8(0x04);
            break;
        case Action::PrevFrame:
            w.u8(0x05);
            break;
        case Action::Play:
            w.u8(0x06);
            break;
        case Action::Stop:
            w.u8(0x07);
            break;
        case Action::StopSounds:
            w.u8(0x09);
            break;
        case Action::GotoFrame:
            w.u8(0x81);
            w.u16(2);
            w.u16(a.frame);
            break;
        case Action::GotoLabel:
        case Action::SetTarget: {
            // Label and target strings are UTF-8, and the length counts the terminating zero:
            // "end" gives length 4.
            QByteArray s = a.text.toUtf8();
            w.u8(a.op == Action::GotoLabel ? 0x8C : 0x8B);
            w.u16(int(s.size()) + 1);
            w.bytes(s);
            w.u8(0);
            break;
        }
        }
    }
    // A zero byte ends the action list; it is written even when the list is empty.
    w.u8(0);
}

} // namespace

void TimelineWriter::doAction(const ActionList& actions)
{
    BitWriter w;
    writeActions(w, actions);
    tag(12, w.data());
}

// --- movie -----------------------------------------------------------------------

SwfWriter::SwfWriter(QSizeF size, double fps, int version) : size_(size), fps_(fps), version_(version) {}

void SwfWriter::setBackground(const QColor& c)
{
    BitWriter w;
    // The background colour is plain RGB, without alpha.
    w.rgb(c);
    tag(9, w.data());
}

void SwfWriter::fileAttributes(int flags)
{
    BitWriter w;
    w.u32(std::uint32_t(flags));
    tag(69, w.data());
}

namespace {

void writeCount(BitWriter& w, std::size_t n, int version)
{
    // From version 2, counts of 255 or more use an escape byte 0xff followed by a 16-bit count, so
    // 300 fills write 0xff, 0x2c, 0x01. Version 1 has only the byte, so larger counts are capped
    // at 255 there.
    if (n >= 0xff && version >= 2) {
        w.u8(0xff);
        w.u16(int(n));
    } else {
        w.u8(int(std::min<std::size_t>(n, 0xff)));
    }
}

void writeColor(BitWriter& w, const QColor& c, int version)
{
    // Style version 3 and above carry alpha in every colour.
    if (version >= 3)
        w.rgba(c);
    else
        w.rgb(c);
}

void writeFill(BitWriter& w, const FillStyle& f, int version)
{
    switch (f.kind) {
    case FillStyle::Solid:
        w.u8(0x00);
        writeColor(w, f.color, version);
        break;
    case FillStyle::Linear:
    case FillStyle::Radial:
    case FillStyle::Focal: {
        // Gradients keep at most 15 stops, the most the 4-bit count holds. Spread sits in the top
        // two bits and linearRgb in bit 4, so spread 1 with 4 stops and no linearRgb gives 0x44.
        w.u8(f.kind == FillStyle::Linear ? 0x10 : f.kind == FillStyle::Radial ? 0x12 : 0x13);
        w.matrix(f.matrix);
        int n = int(std::min<qsizetype>(f.stops.size(), 15));
        w.u8((f.spread << 6) | (f.linearRgb ? 0x10 : 0) | n);
        for (int i = 0; i < n; ++i) {
            // Stop positions run 0..1 and are scaled to 0..255: 0.5 becomes 128.
            w.u8(int(std::lround(f.stops[i].first * 255)));
            writeColor(w, f.stops[i].second, version);
        }
        if (f.kind == FillStyle::Focal)
            w.u16(int(std::lround(f.focal * 256)));
        break;
    }
    case FillStyle::Bitmap:
        // On top of 0x40, bit 0 marks a clipped bitmap and bit 1 a bitmap without smoothing.
        w.u8(0x40 | (f.clipped ? 1 : 0) | (f.smooth ? 0 : 2));
        w.u16(f.bitmapId);
        w.matrix(f.matrix);
        break;
    }
}

// RoundCap maps to 0, as does any style other than flat and square. For joins, RoundJoin and
// SvgMiterJoin both map to 0.
int capCode(Qt::PenCapStyle c) { return c == Qt::FlatCap ? 1 : c == Qt::SquareCap ? 2 : 0; }
int joinCode(Qt::PenJoinStyle j) { return j == Qt::BevelJoin ? 1 : j == Qt::MiterJoin ? 2 : 0; }

// A straight edge longer than 17-bit deltas allow is written in pieces.
void writeStraight(BitWriter& w, QPoint from, QPoint to)
{
    std::int64_t dx = std::int64_t(to.x()) - from.x(), dy = std::int64_t(to.y()) - from.y();
    // Straight edges always use the general form with both deltas. The count is stored minus 2 in
    // 4 bits, so n runs from 2 to 17.
    int n = std::max({BitWriter::bitsSigned(dx), BitWriter::bitsSigned(dy), 2});
    // An edge too long for 17 bits is split at the midpoint, recursing until each piece fits. A dx
    // of 100000 needs 18 bits; the two halves of 50000 need 17.
    if (n > 17) {
        // Integer halving keeps the midpoint on whole units, and the second piece starts exactly
        // where the first ends, so the pieces join end to end.
        QPoint mid(int((std::int64_t(from.x()) + to.x()) / 2), int((std::int64_t(from.y()) + to.y()) / 2));
        writeStraight(w, from, mid);
        writeStraight(w, mid, to);
        return;
    }
    w.ub(1, 1);
    w.ub(1, 1);
    w.ub(std::uint32_t(n - 2), 4);
    w.ub(1, 1);
    w.sb(std::int32_t(dx), n);
    w.sb(std::int32_t(dy), n);
}

QByteArray encodeImage(const QImage& img, const char* format, int quality)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(quality);
    w.write(img);
    return out;
}

QByteArray deflate(const QByteArray& in)
{
    // Compresses at zlib level 9 into a buffer of compressBound size, then shrinks it to the real
    // length. A failure returns an empty array.
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()),
                  9)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

QByteArray alphaPlane(const QImage& img)
{
    // One alpha byte per pixel, row by row with no padding, then deflated. Converting to ARGB32
    // gives unpremultiplied alpha whatever the source format.
    QImage a = img.convertToFormat(QImage::Format_ARGB32);
    QByteArray plane;
    plane.reserve(qsizetype(a.width()) * a.height());
    for (int y = 0; y < a.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            plane.append(char(qAlpha(row[x])));
    }
    return deflate(plane);
}

} // namespace

void SwfWriter::writeStyles(BitWriter& w, const StyleSet& s, int version)
{
    // Writes the fill count and fills, then the line count and lines. The caller writes the index
    // bit widths afterwards.
    writeCount(w, s.fills.size(), version);
    for (const FillStyle& f : s.fills)
        writeFill(w, f, version);
    writeCount(w, s.lines.size(), version);
    for (const LineStyle& l : s.lines) {
        // Widths are rounded to whole units and stored as 16 bits.
        w.u16(int(std::lround(l.width)));
        if (version >= 4) {
            // Version 4 lines write a 2-bit start cap, a 2-bit join, then fill,
            // no-horizontal-scale, no-vertical-scale and pixel-hinting bits. Five zero bits and a
            // zero bit follow, then the end cap, which defaults to the start cap.
            w.ub(std::uint32_t(capCode(l.cap)), 2);
            w.ub(std::uint32_t(joinCode(l.join)), 2);
            w.ub(l.hasFill, 1);
            w.ub(l.noHScale, 1);
            w.ub(l.noVScale, 1);
            w.ub(l.pixelHinting, 1);
            w.ub(0, 5);
            w.ub(0, 1);
            w.ub(std::uint32_t(capCode(l.endCap.value_or(l.cap))), 2);
            // The miter limit is present only for miter joins, as 8.8 fixed: 3.0 becomes 768.
            if (l.join == Qt::MiterJoin)
                w.u16(int(std::lround(l.miterLimit * 256)));
            // With hasFill the stroke uses a full fill style in place of the colour, and the
            // colour is not written.
            if (l.hasFill)
                writeFill(w, l.fill, version);
            else
                w.rgba(l.color);
        } else {
            writeColor(w, l.color, version);
        }
    }
}

void SwfWriter::writeShapeRecords(BitWriter& w, const std::vector<StyleSet>& sets, const std::vector<ShapeRecord>& recs,
                                  int version, int fillBits, int lineBits, bool movesAndEdgesOnly)
{
    // pen holds the absolute position so edges can be written as deltas. It starts at (0, 0).
    // fillBits and lineBits are replaced whenever a new style set is written mid-shape.
    QPoint pen;
    for (const ShapeRecord& r : recs) {
        if (r.type == ShapeRecord::Style) {
            // movesAndEdgesOnly, used for a morph's end shape, keeps only the move from each style
            // change, and a record left with nothing to write is dropped. A newStyles index past
            // the end of sets is ignored.
            bool newStyles = r.newStyles && !movesAndEdgesOnly && r.styleSet < sets.size();
            bool fill0 = r.hasFill0 && !movesAndEdgesOnly, fill1 = r.hasFill1 && !movesAndEdgesOnly,
                 line = r.hasLine && !movesAndEdgesOnly;
            if (!(newStyles || fill0 || fill1 || line || r.hasMove))
                continue;
            // A style change record is a 0 type bit, then flags for new styles, line, fill1, fill0
            // and move, in that order.
            w.ub(0, 1);
            w.ub(newStyles, 1);
            w.ub(line, 1);
            w.ub(fill1, 1);
            w.ub(fill0, 1);
            w.ub(r.hasMove, 1);
            if (r.hasMove) {
                // Moves are absolute, not deltas, with their own 5-bit count sized from the larger
                // coordinate.
                pen = r.to.toPoint();
                int n = std::max(BitWriter::bitsSigned(pen.x()), BitWriter::bitsSigned(pen.y()));
                w.ub(std::uint32_t(n), 5);
                w.sb(pen.x(), n);
                w.sb(pen.y(), n);
            }
            if (fill0)
                w.ub(r.fill0, fillBits);
            if (fill1)
                w.ub(r.fill1, fillBits);
            if (line)
                w.ub(r.line, lineBits);
            if (newStyles) {
                const StyleSet& s = sets[r.styleSet];
                writeStyles(w, s, version);
                // The new index widths apply to later records: a set with 2 fills and 1 line uses
                // 2-bit fill and 1-bit line indexes.
                fillBits = BitWriter::bitsUnsigned(s.fills.size());
                lineBits = BitWriter::bitsUnsigned(s.lines.size());
                w.u8((fillBits << 4) | lineBits);
            }
            continue;
        }
        QPoint to = r.to.toPoint();
        if (!r.curve) {
            writeStraight(w, pen, to);
        } else {
            QPoint c = r.control.toPoint();
            // Curves store the control point relative to the pen and the anchor relative to the
            // control point.
            std::int64_t v[4] = {c.x() - pen.x(), c.y() - pen.y(), to.x() - c.x(), to.y() - c.y()};
            int n = 2;
            for (auto x : v)
                n = std::max(n, BitWriter::bitsSigned(x));
            // Curves are not split like straight edges, so the count is held at 17, the largest
            // the 4-bit field encodes.
            n = std::min(n, 17);
            w.ub(1, 1);
            w.ub(0, 1);
            w.ub(std::uint32_t(n - 2), 4);
            for (auto x : v)
                w.sb(std::int32_t(x), n);
        }
        pen = to;
    }
    // Six zero bits form the end record: a non-edge record with no flags set.
    w.ub(0, 6);
    w.align();
}

int SwfWriter::defineShape(const ShapeBuilder& s, int version, bool nonZero)
{
    int id = nextId();
    BitWriter w;
    w.u16(id);
    // Bounds come from ShapeBuilder::bounds(), stroke padding included. Version 4 repeats the same
    // box as the edge bounds, then writes a flag byte with 0x04 set for nonZero.
    QRect b = s.bounds();
    w.rect(b);
    if (version >= 4) {
        w.rect(b);
        w.u8(nonZero ? 0x04 : 0);
    }
    // The first style set goes into the header and sets the starting index widths. Later sets are
    // reached through newStyles records.
    const StyleSet& first = s.styleSets().front();
    writeStyles(w, first, version);
    int fb = BitWriter::bitsUnsigned(first.fills.size()), lb = BitWriter::bitsUnsigned(first.lines.size());
    w.u8((fb << 4) | lb);
    writeShapeRecords(w, s.styleSets(), s.records(), version, fb, lb);
    // The version is clamped to 1..4, so codes[0] is never read and versions 1 and 2 share a code.
    static const int codes[] = {2, 2, 22, 32, 83};
    tag(codes[std::clamp(version, 1, 4)], w.data());
    return id;
}

int SwfWriter::defineMorphShape(const ShapeBuilder& start, const ShapeBuilder& end, int version)
{
    int id = nextId();
    BitWriter w;
    w.u16(id);
    w.rect(start.bounds());
    w.rect(end.bounds());
    // Version 2 repeats both boxes as edge bounds and adds a flag byte of 0x01.
    if (version == 2) {
        w.rect(start.bounds());
        w.rect(end.bounds());
        w.u8(0x01);
    }
    // Everything after the offset field is written to rest first, so its length is known before
    // the offset is written.
    BitWriter rest;
    const StyleSet& s = start.styleSets().front();
    const StyleSet& e = end.styleSets().front();
    // Morph styles always use the version 2 count rules. Each start style is paired with the end
    // style at the same index, or with itself when the end set is shorter. The kind and bitmap
    // settings come from the start style.
    writeCount(rest, s.fills.size(), 2);
    for (std::size_t i = 0; i < s.fills.size(); ++i) {
        const FillStyle& a = s.fills[i];
        const FillStyle& b = i < e.fills.size() ? e.fills[i] : a;
        if (a.kind == FillStyle::Solid) {
            rest.u8(0);
            rest.rgba(a.color);
            rest.rgba(b.color);
        } else if (a.kind == FillStyle::Bitmap) {
            rest.u8(0x40 | (a.clipped ? 1 : 0) | (a.smooth ? 0 : 2));
            rest.u16(a.bitmapId);
            rest.matrix(a.matrix);
            rest.matrix(b.matrix);
        } else {
            rest.u8(a.kind == FillStyle::Linear ? 0x10 : a.kind == FillStyle::Radial ? 0x12 : 0x13);
            rest.matrix(a.matrix);
            rest.matrix(b.matrix);
            // Stops are paired by index, at most 8 and no more than the shorter list holds.
            int n = int(std::min<qsizetype>(std::min(a.stops.size(), b.stops.size()), 8));
            rest.u8((a.spread << 6) | (a.linearRgb ? 0x10 : 0) | n);
            for (int k = 0; k < n; ++k) {
                rest.u8(int(std::lround(a.stops[k].first * 255)));
                rest.rgba(a.stops[k].second);
                rest.u8(int(std::lround(b.stops[k].first * 255)));
                rest.rgba(b.stops[k].second);
            }
            if (a.kind == FillStyle::Focal) {
                rest.u16(int(std::lround(a.focal * 256)));
                rest.u16(int(std::lround(b.focal * 256)));
            }
        }
    }
    writeCount(rest, s.lines.size(), 2);
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const LineStyle& a = s.lines[i];
        const LineStyle& b = i < e.lines.size() ? e.lines[i] : a;
        rest.u16(int(std::lround(a.width)));
        rest.u16(int(std::lround(b.width)));
        // Version 2 lines add start cap, join, four zero bits and an end-cap byte, plus an 8.8
        // miter limit for miter joins. Colours are always RGBA.
        if (version == 2) {
            rest.ub(std::uint32_t(capCode(a.cap)), 2);
            rest.ub(std::uint32_t(joinCode(a.join)), 2);
            rest.ub(0, 4);
            rest.u8(capCode(a.endCap.value_or(a.cap)));
            if (a.join == Qt::MiterJoin)
                rest.u16(int(std::lround(a.miterLimit * 256)));
        }
        rest.rgba(a.color);
        rest.rgba(b.color);
    }
    // The index widths come from the start set's counts.
    int fb = BitWriter::bitsUnsigned(s.fills.size()), lb = BitWriter::bitsUnsigned(s.lines.size());
    rest.u8((fb << 4) | lb);
    // Start edges are written as version 3, so any style set they switch to carries RGBA colours.
    writeShapeRecords(rest, start.styleSets(), start.records(), 3, fb, lb);
    QByteArray startPart = rest.data();
    BitWriter endPart;
    // The end edges begin with a zero bits byte, since they select no styles, and carry only moves
    // and edges.
    endPart.u8(0);
    writeShapeRecords(endPart, end.styleSets(), end.records(), 3, 0, 0, true);
    // Offset: from after the offset field to the end edges.
    w.u32(std::uint32_t(startPart.size()));
    w.bytes(startPart);
    w.bytes(endPart.data());
    // Version 2 selects the other tag code; any other value gives the first form.
    tag(version == 2 ? 84 : 46, w.data());
    return id;
}

int SwfWriter::defineBitsLossless(const QImage& src, int format, bool withAlpha)
{
    int id = nextId();
    // Pixels are read premultiplied when withAlpha is set, and as opaque RGB32 otherwise.
    QImage img = src.convertToFormat(withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    QByteArray raw;
    BitWriter t;
    t.u16(id);
    t.u8(format);
    t.u16(w);
    t.u16(h);
    if (format == 3) {
        // Format 3 builds a palette of up to 256 colours in the order they are first seen. The
        // stored count is one less than the palette size.
        std::vector<QRgb> table;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (std::find(table.begin(), table.end(), img.pixel(x, y)) == table.end() && table.size() < 256)
                    table.push_back(img.pixel(x, y));
        t.u8(int(table.size()) - 1);
        for (QRgb c : table) {
            // pixel() gives the unpremultiplied colour; store it premultiplied.
            QRgb p = qPremultiply(c);
            raw.append(char(qRed(p)));
            raw.append(char(qGreen(p)));
            raw.append(char(qBlue(p)));
            if (withAlpha)
                raw.append(char(qAlpha(p)));
        }
        // Each row holds one index byte per pixel, padded with zeros to a multiple of 4 bytes: a
        // 5-pixel row takes 8 bytes.
        for (int y = 0; y < h; ++y) {
            int x = 0;
            for (; x < w; ++x)
                raw.append(char(std::find(table.begin(), table.end(), img.pixel(x, y)) - table.begin()));
            for (; x % 4; ++x)
                raw.append('\0');
        }
    } else if (format == 4) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            int x = 0;
            for (; x < w; ++x) {
                // Format 4 packs 5 bits per channel, big-endian. Pure red, 255,0,0, becomes
                // 0x7C00, written as 0x7C then 0x00.
                int v = ((qRed(row[x]) >> 3) << 10) | ((qGreen(row[x]) >> 3) << 5) | (qBlue(row[x]) >> 3);
                raw.append(char(v >> 8));
                raw.append(char(v & 0xff));
            }
            // Rows of 2-byte pixels are padded to an even pixel count, which keeps each row a
            // multiple of 4 bytes.
            for (; x % 2; ++x)
                raw.append(2, '\0');
        }
    } else {
        // Otherwise each pixel is 4 bytes, alpha first, then red, green and blue. Without alpha
        // the alpha byte is 0xff.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                raw.append(char(withAlpha ? qAlpha(row[x]) : 0xff));
                raw.append(char(qRed(row[x])));
                raw.append(char(qGreen(row[x])));
                raw.append(char(qBlue(row[x])));
            }
        }
    }
    // Everything after the header fields, palette included, is one zlib stream.
    t.bytes(deflate(raw));
    tag(withAlpha ? 36 : 20, t.data());
    return id;
}

int SwfWriter::defineBitsJpeg2(const QImage& img, const char* imageFormat, int quality)
{
    int id = nextId();
    BitWriter t;
    t.u16(id);
    // The format string is compared exactly with "JPG". Only that spelling converts to RGB32; any
    // other keeps alpha as ARGB32 for the encoder.
    t.bytes(encodeImage(img.convertToFormat(QByteArray(imageFormat) == "JPG" ? QImage::Format_RGB32 : QImage::Format_ARGB32),
                        imageFormat, quality));
    tag(21, t.data());
    return id;
}

int SwfWriter::defineBitsJpeg3(const QImage& img, bool jpeg4, int quality)
{
    int id = nextId();
    QImage opaque = img.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    // The stored colours are premultiplied by the alpha plane.
    QImage pre = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Copies the premultiplied channels into the opaque image, so the JPEG holds colours already
    // scaled by alpha. White at half alpha is stored as about 128,128,128.
    for (int y = 0; y < pre.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(pre.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < pre.width(); ++x)
            out[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    QByteArray jpeg = encodeImage(opaque, "JPG", quality);
    BitWriter t;
    t.u16(id);
    // The 32-bit JPEG length tells where the alpha plane begins. The jpeg4 form adds a 16-bit zero
    // after it.
    t.u32(std::uint32_t(jpeg.size()));
    if (jpeg4)
        t.u16(0);
    t.bytes(jpeg);
    // The alpha plane is taken from the original image, one deflated byte per pixel.
    t.bytes(alphaPlane(img));
    tag(jpeg4 ? 90 : 35, t.data());
    return id;
}

int SwfWriter::defineBits(const QImage& img, int quality)
{
    QByteArray jpeg = encodeImage(img.convertToFormat(QImage::Format_RGB32), "JPG", quality);
    // Split the file: quantisation and Huffman tables go to JPEGTables, the
    // rest stays with the image.
    QByteArray tables("\xFF\xD8", 2), image("\xFF\xD8", 2);
    qsizetype i = 2;
    // A JPEG segment is 0xFF, a marker, then a big-endian length that counts its own two bytes, so
    // each segment spans len + 2 bytes. The walk stops at a byte other than 0xFF or when fewer
    // than 4 bytes remain.
    while (i + 4 <= jpeg.size() && std::uint8_t(jpeg[i]) == 0xFF) {
        std::uint8_t marker = std::uint8_t(jpeg[i + 1]);
        int len = (std::uint8_t(jpeg[i + 2]) << 8) | std::uint8_t(jpeg[i + 3]);
        if (marker == 0xDA) { // start of scan: the rest is image data
            image.append(jpeg.mid(i));
            break;
        }
        QByteArray seg = jpeg.mid(i, len + 2);
        // DQT and DHT segments go to the tables; every other segment stays with the image.
        if (marker == 0xDB || marker == 0xC4)
            tables.append(seg);
        else
            image.append(seg);
        i += len + 2;
    }
    // Both parts start with SOI. The tables part is closed with EOI here, while the image part
    // keeps the encoded file's own ending.
    tables.append("\xFF\xD9", 2);
    // The tables tag is written only for the first defineBits call on this writer.
    if (!tablesWritten_) {
        tag(8, tables);
        tablesWritten_ = true;
    }
    int id = nextId();
    BitWriter t;
    t.u16(id);
    t.bytes(image);
    tag(6, t.data());
    return id;
}

int SwfWriter::defineSprite(const TimelineWriter& timeline)
{
    int id = nextId();
    BitWriter t;
    t.u16(id);
    // The sprite body is the frame count, the timeline's tags, then a zero end tag.
    t.u16(timeline.frameCount());
    t.bytes(timeline.tags());
    t.u16(0);
    tag(39, t.data());
    return id;
}

int SwfWriter::defineFont(const QString& name, const std::vector<GlyphSpec>& glyphs, int version, bool bold, bool italic,
                          std::optional<FontLayout> layout)
{
    int id = nextId();
    std::vector<QByteArray> shapes;
    for (const GlyphSpec& g : glyphs) {
        BitWriter s;
        // Each glyph shape starts with a bits byte of 0x10: 1-bit fill indexes and 0-bit line
        // indexes, matching the widths passed to writeShapeRecords below.
        s.u8(0x10);
        std::vector<ShapeRecord> recs;
        for (ShapeRecord r : g.shape.records()) {
            if (r.type == ShapeRecord::Style) {
                // Every glyph fills with the one text colour.
                r.hasLine = false;
                // Any nonzero fill index becomes 1, and line and new-style parts are dropped, so
                // the 1-bit width always fits.
                r.fill0 = r.fill0 ? 1 : 0;
                r.fill1 = r.fill1 ? 1 : 0;
                r.newStyles = false;
            }
            recs.push_back(r);
        }
        // An empty style list is enough here, since no newStyles record remains.
        writeShapeRecords(s, {}, recs, 1, 1, 0);
        shapes.push_back(s.data());
    }
    BitWriter t;
    t.u16(id);
    if (version == 1) {
        // Version 1 uses a 16-bit offset table measured from its own start. With 2 glyphs of 10
        // and 14 bytes, the offsets are 4 and 14.
        int offset = int(glyphs.size()) * 2;
        for (const QByteArray& s : shapes) {
            t.u16(offset);
            offset += int(s.size());
        }
        for (const QByteArray& s : shapes)
            t.bytes(s);
        tag(10, t.data());
        // Version 1 keeps the name, style bits and 16-bit character codes in a separate info tag.
        // The name length is a single byte.
        BitWriter info;
        info.u16(id);
        QByteArray n = name.toUtf8();
        info.u8(int(n.size()));
        info.bytes(n);
        info.u8(0x01 | (bold ? 0x02 : 0) | (italic ? 0x04 : 0));
        for (const GlyphSpec& g : glyphs)
            info.u16(g.code.unicode());
        tag(13, info.data());
        return id;
    }
    // 0x08 and 0x04 are always set, the offsets below are always 32-bit and the codes 16-bit. The
    // byte after the flags is always 1.
    t.u8((layout ? 0x80 : 0) | 0x08 | 0x04 | (bold ? 0x01 : 0) | (italic ? 0x02 : 0));
    t.u8(1);
    QByteArray n = name.toUtf8();
    t.u8(int(n.size()));
    t.bytes(n);
    t.u16(int(glyphs.size()));
    // Offsets count from the start of the table, which has one entry per glyph plus one for the
    // start of the code table. Glyphs of 10 and 14 bytes give 12, 22 and 36.
    std::uint32_t offset = std::uint32_t(glyphs.size() + 1) * 4;
    for (const QByteArray& s : shapes) {
        t.u32(offset);
        offset += std::uint32_t(s.size());
    }
    t.u32(offset);
    for (const QByteArray& s : shapes)
        t.bytes(s);
    for (const GlyphSpec& g : glyphs)
        t.u16(g.code.unicode());
    if (layout) {
        // The layout block holds ascent, descent, a zero leading, each advance as 16 bits, an
        // empty bounds rectangle per glyph and a zero kerning count.
        t.u16(layout->ascent);
        t.u16(layout->descent);
        t.u16(0); // leading
        for (const GlyphSpec& g : glyphs)
            t.u16(g.advance & 0xffff);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            t.rect(QRect()); // glyph bounds: not used
        t.u16(0);            // no kerning pairs
    }
    tag(version == 3 ? 75 : 48, t.data());
    return id;
}

int SwfWriter::defineText(const QRect& bounds, const Matrix& m, const std::vector<TextRun>& runs, bool withAlpha)
{
    int id = nextId();
    // All runs share the glyph-index and advance bit widths, so the largest values across every
    // run decide them. Both are at least 1.
    int glyphBits = 1, advanceBits = 1;
    for (const TextRun& r : runs)
        for (auto [g, a] : r.glyphs) {
            glyphBits = std::max(glyphBits, BitWriter::bitsUnsigned(std::uint64_t(g)));
            advanceBits = std::max(advanceBits, BitWriter::bitsSigned(a));
        }
    BitWriter t;
    t.u16(id);
    t.rect(bounds);
    t.matrix(m);
    t.u8(glyphBits);
    t.u8(advanceBits);
    for (const TextRun& r : runs) {
        // Each run opens with a style byte: 0x80 plus flags for font, colour, y and x. A font id
        // is followed by the height, which comes after the offsets.
        t.u8(0x80 | (r.font ? 0x08 : 0) | (r.color ? 0x04 : 0) | (r.y ? 0x02 : 0) | (r.x ? 0x01 : 0));
        if (r.font)
            t.u16(r.font);
        if (r.color) {
            // The withAlpha form stores RGBA colours; the other stores RGB.
            if (withAlpha)
                t.rgba(*r.color);
            else
                t.rgb(*r.color);
        }
        if (r.x)
            t.u16(int(std::lround(*r.x)));
        if (r.y)
            t.u16(int(std::lround(*r.y)));
        if (r.font)
            t.u16(int(std::lround(r.height)));
        t.u8(int(r.glyphs.size()));
        for (auto [g, a] : r.glyphs) {
            t.ub(std::uint32_t(g), glyphBits);
            t.sb(a, advanceBits);
        }
        // Glyph entries are bit-packed, and each run is padded to a whole byte.
        t.align();
    }
    // A zero byte ends the run list.
    t.u8(0);
    tag(withAlpha ? 33 : 11, t.data());
    return id;
}

int SwfWriter::defineEditText(const EditTextSpec& e)
{
    int id = nextId();
    BitWriter t;
    t.u16(id);
    // QRectF::toRect rounds the bounds to whole units.
    t.rect(e.bounds.toRect());
    // First flag byte: has-text, word wrap, multiline, password, two bits always set, then
    // has-font. Second byte: has-font-class, one bit always set, border, HTML and use-outlines.
    t.u8((e.text.isEmpty() ? 0 : 0x80) | (e.wordWrap ? 0x40 : 0) | (e.multiline ? 0x20 : 0) | (e.password ? 0x10 : 0) | 0x08
         | 0x04 | (e.font ? 0x01 : 0));
    t.u8((e.fontClass.isEmpty() ? 0 : 0x80) | 0x20 | (e.border ? 0x08 : 0) | (e.html ? 0x02 : 0) | (e.useOutlines ? 0x01 : 0));
    if (e.font)
        t.u16(e.font);
    if (!e.fontClass.isEmpty())
        t.cstring(e.fontClass);
    if (e.font)
        t.u16(int(std::lround(e.height)));
    t.rgba(e.color);
    t.u8(e.align);
    t.u16(int(std::lround(e.leftMargin)));
    t.u16(int(std::lround(e.rightMargin)));
    // Indent and leading may be negative. Masking keeps the 16-bit two's complement, so -20 is
    // written as 0xFFEC.
    t.u16(int(std::lround(e.indent)) & 0xffff);
    t.u16(int(std::lround(e.leading)) & 0xffff);
    // The variable name is always empty: a single zero byte.
    t.cstring(QString());
    // The initial text follows only when there is some, matching the 0x80 flag.
    if (!e.text.isEmpty())
        t.cstring(e.text);
    tag(37, t.data());
    return id;
}

int SwfWriter::defineButton2(const std::vector<ButtonRecordSpec>& records, const std::vector<ButtonChar::CondAction>& actions,
                             bool trackAsMenu)
{
    int id = nextId();
    BitWriter r;
    for (const ButtonRecordSpec& rec : records) {
        // Each record puts the state bits in the low four bits, 0x10 when a filter list follows
        // and 0x20 when a blend mode follows. The colour transform is always written with alpha.
        r.u8((rec.states & 0x0f) | (rec.filters.empty() ? 0 : 0x10) | (rec.blend ? 0x20 : 0));
        r.u16(rec.character);
        r.u16(rec.depth);
        r.matrix(rec.matrix);
        r.cxform(rec.cxform, true);
        if (!rec.filters.empty())
            writeFilters(r, rec.filters);
        if (rec.blend)
            r.u8(int(*rec.blend));
    }
    // A zero byte ends the record list.
    r.u8(0);
    const QByteArray recordBytes = r.data();
    BitWriter t;
    t.u16(id);
    t.u8(trackAsMenu ? 1 : 0);
    // The offset counts from its own field to the first condition record.
    t.u16(actions.empty() ? 0 : 2 + int(recordBytes.size()));
    t.bytes(recordBytes);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        BitWriter a;
        writeActions(a, actions[i].actions);
        const QByteArray body = a.data();
        // Each condition record starts with the distance to the next, counted from this field: 4
        // for the two 16-bit fields plus the action bytes, so 3 action bytes give 7. The last
        // record writes 0.
        t.u16(i + 1 == actions.size() ? 0 : 4 + int(body.size()));
        t.u16(actions[i].conditions);
        t.bytes(body);
    }
    tag(34, t.data());
    return id;
}

void SwfWriter::defineButtonSound(int buttonId, const std::array<int, 4>& soundIds)
{
    BitWriter t;
    t.u16(buttonId);
    // One entry per state, in the array's order. An id of 0 means no sound and writes nothing
    // more.
    for (int id : soundIds) {
        t.u16(id);
        if (id != 0)
            t.u8(0); // a SOUNDINFO without options
    }
    tag(17, t.data());
}

int SwfWriter::defineVideoStream(int frameCount, QSize size, int codec, bool smoothing, int deblocking)
{
    int id = nextId();
    BitWriter t;
    t.u16(id);
    t.u16(frameCount);
    t.u16(size.width());
    t.u16(size.height());
    // Deblocking takes three bits above the smoothing bit: deblocking 2 with smoothing gives 0x05.
    t.u8(((deblocking & 0x07) << 1) | (smoothing ? 1 : 0));
    t.u8(codec);
    tag(60, t.data());
    return id;
}

void SwfWriter::videoFrame(int streamId, int frameNumber, const QByteArray& data)
{
    BitWriter t;
    t.u16(streamId);
    t.u16(frameNumber);
    t.bytes(data);
    tag(61, t.data());
}

QByteArray SwfWriter::finish(Compression c) const
{
    BitWriter b;
    // The stage size is stored times 20, so an 800×600 size becomes a 16000 by 12000 rectangle.
    b.rect(QRect(0, 0, int(std::lround(size_.width() * 20)), int(std::lround(size_.height() * 20))));
    // The frame rate is 8.8 fixed: 24 fps is 6144, and 29.97 rounds to 7672.
    b.u16(int(std::lround(fps_ * 256)));
    b.u16(frames_);
    b.bytes(tags_);
    b.u16(0);
    QByteArray body = b.data();
    // The stored length is the uncompressed total, the eight header bytes plus the body, whatever
    // compression is chosen.
    const std::uint32_t fileLength = std::uint32_t(body.size() + 8);
    BitWriter h;
    // The first byte of the signature names the compression: F for none, C for zlib, Z for LZMA.
    h.u8(c == Compression::None ? 'F' : c == Compression::Zlib ? 'C' : 'Z');
    h.u8('W');
    h.u8('S');
    h.u8(version_);
    h.u32(fileLength);
    if (c == Compression::None) {
        h.bytes(body);
    } else if (c == Compression::Zlib) {
        h.bytes(deflate(body));
    } else {
        // Uses LZMA preset 6 in the .lzma alone format. The output buffer is 1.5 times the body
        // plus 1024 bytes, and coding repeats until lzma_code stops returning LZMA_OK.
        lzma_options_lzma opt;
        lzma_lzma_preset(&opt, 6);
        lzma_stream s = LZMA_STREAM_INIT;
        QByteArray out;
        // If the encoder cannot start, out stays empty, so a zero length and no data follow the
        // header.
        if (lzma_alone_encoder(&s, &opt) == LZMA_OK) {
            out.resize(body.size() + body.size() / 2 + 1024);
            s.next_in = reinterpret_cast<const std::uint8_t*>(body.constData());
            s.avail_in = std::size_t(body.size());
            s.next_out = reinterpret_cast<std::uint8_t*>(out.data());
            s.avail_out = std::size_t(out.size());
            while (lzma_code(&s, LZMA_FINISH) == LZMA_OK) {
            }
            // total_out trims the buffer to the bytes actually produced.
            out.resize(qsizetype(s.total_out));
            lzma_end(&s);
        }
        // .lzma: 5 property bytes, 8 size bytes, data.
        h.u32(std::uint32_t(std::max<qsizetype>(out.size() - 13, 0)));
        // Keeps the 5 property bytes and drops the 8-byte size, with the compressed payload length
        // written before them.
        h.bytes(out.left(5));
        h.bytes(out.mid(13));
    }
    return h.data();
}

} // namespace zv::swf
