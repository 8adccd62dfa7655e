// Shapes: style arrays, shape records, building fill and stroke paths, and
// morph shapes at a ratio.
#include "platform/swf/SwfParse.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zv::swf {

namespace {

// The head byte of a gradient: spread, interpolation and the stop count.
int readGradientHead(Reader& r, FillStyle& f)
{
    // The top two bits give the spread, the next two the interpolation, and the low four the stop
    // count, so there are at most 15 stops.
    const std::uint8_t head = r.u8();
    f.spread = std::uint8_t((head >> 6) & 3);
    f.linearRgb = ((head >> 4) & 3) == 1; // 2 and 3 are reserved: blended as stored
    return head & 0x0f;
}

QGradientStops readGradient(Reader& r, int shapeVersion, FillStyle& f)
{
    const int count = readGradientHead(r, f);
    QGradientStops stops;
    for (int i = 0; i < count && !r.failed(); ++i) {
        // A ratio byte of 0..255 maps to 0..1, so 128 gives about 0.502.
        double pos = r.u8() / 255.0;
        QColor c = shapeVersion >= 3 ? r.rgba() : r.rgb();
        stops.append({pos, c});
    }
    return stops;
}

// Value 0 and any unlisted value give the round cap or join.
Qt::PenCapStyle capOf(unsigned v) { return v == 1 ? Qt::FlatCap : v == 2 ? Qt::SquareCap : Qt::RoundCap; }

Qt::PenJoinStyle joinOf(unsigned v) { return v == 1 ? Qt::BevelJoin : v == 2 ? Qt::MiterJoin : Qt::RoundJoin; }

std::uint32_t readCount(Reader& r, bool extended)
{
    std::uint32_t n = r.u8();
    // The 0xff escape to a 16-bit count applies only to extended counts. Otherwise 255 stays 255.
    if (n == 0xff && extended)
        n = r.u16();
    return n;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // Each channel is rounded. For example, 0 to 255 at t=0.5 gives 127.5, which rounds to 128.
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// The one colour that stands for a fill where only a colour can be used.
QColor solidOf(const FillStyle& f)
{
    if (f.kind == FillStyle::Solid)
        return f.color;
    // The first stop's colour stands for a gradient, black if there are no stops. A bitmap fill
    // uses its color field.
    return f.stops.isEmpty() ? QColor(Qt::black) : f.stops.first().second;
}

QPointF lerpPoint(const QPointF& a, const QPointF& b, double t) { return a + (b - a) * t; }

FillStyle lerpFill(const FillStyle& a, const FillStyle& b, double t)
{
    FillStyle f = a;
    f.color = lerpColor(a.color, b.color, t);
    f.matrix = Matrix::lerp(a.matrix, b.matrix, t);
    f.focal = a.focal + (b.focal - a.focal) * t;
    // Stops are paired by index up to the shorter list. Extra stops of a keep a's values.
    for (qsizetype i = 0; i < f.stops.size() && i < b.stops.size(); ++i) {
        f.stops[i].first = std::clamp(a.stops[i].first + (b.stops[i].first - a.stops[i].first) * t, 0.0, 1.0);
        f.stops[i].second = lerpColor(a.stops[i].second, b.stops[i].second, t);
    }
    return f;
}

// --- path building ---------------------------------------------------------

struct Edge {
    // a is the start and b the end. c is the control point, used only when curve is set.
    QPointF a, c, b;
    bool curve;
};

struct PointKey {
    long long x, y;
    bool operator==(const PointKey&) const = default;
};
struct PointKeyHash {
    // Mixes both coordinates into one hash. Equality is still decided by operator==.
    std::size_t operator()(const PointKey& k) const { return std::hash<long long>()(k.x * 1000003LL ^ k.y); }
};
// Points are quantised to 1/16 unit so that endpoints differing by a rounding error still meet.
// For example, 10.02 and 9.98 both key to 160.
PointKey keyOf(const QPointF& p) { return {std::llround(p.x() * 16), std::llround(p.y() * 16)}; }

// Joins directed edges end to start into contours.
QPainterPath chain(const std::vector<Edge>& edges, bool nonZero)
{
    QPainterPath path;
    path.setFillRule(nonZero ? Qt::WindingFill : Qt::OddEvenFill);
    std::unordered_map<PointKey, std::vector<int>, PointKeyHash> starts;
    starts.reserve(edges.size());
    // Edges are filed in reverse, so pop_back on a start list returns the lowest-indexed edge
    // first and contours follow record order where they can.
    for (int i = int(edges.size()) - 1; i >= 0; --i)
        starts[keyOf(edges[std::size_t(i)].a)].push_back(i);
    std::vector<bool> used(edges.size(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (used[i])
            continue;
        // Each unused edge opens a contour. The contour follows unused edges whose start matches
        // the current end until it returns to its first point or finds no continuation.
        PointKey first = keyOf(edges[i].a);
        path.moveTo(edges[i].a);
        std::size_t cur = i;
        for (;;) {
            used[cur] = true;
            const Edge& e = edges[cur];
            if (e.curve)
                path.quadTo(e.c, e.b);
            else
                path.lineTo(e.b);
            PointKey end = keyOf(e.b);
            if (end == first) {
                path.closeSubpath();
                break;
            }
            auto it = starts.find(end);
            int next = -1;
            if (it != starts.end()) {
                auto& v = it->second;
                // Used edges are dropped from a point's list only when that list is reached.
                while (!v.empty() && used[std::size_t(v.back())])
                    v.pop_back();
                if (!v.empty()) {
                    next = v.back();
                    v.pop_back();
                }
            }
            // A dead end leaves the contour open, and the next unused edge starts a new one.
            if (next < 0)
                break;
            cur = std::size_t(next);
        }
    }
    return path;
}

// Builds a ShapeChar from records. Each style set becomes a layer: fill edges collect per fill
// index and are chained into paths by flush, while line edges extend one path per line style. A
// layer is emitted at each style change and by the final flush, which buildShape must call.
class Builder {
public:
    Builder(const std::vector<StyleSet>& sets, bool nonZero, ShapeChar& out) : sets_(sets), nonZero_(nonZero), out_(out)
    {
        // With no style sets, an empty set is used, so every index falls back to 0 (none).
        begin(sets_.empty() ? StyleSet() : sets_[0]);
    }

    void style(const ShapeRecord& rec)
    {
        // A new style set flushes the current layer. The selections reset because old indices mean
        // nothing in the new set.
        if (rec.newStyles) {
            flush();
            begin(rec.styleSet < sets_.size() ? sets_[rec.styleSet] : StyleSet());
            fill0_ = fill1_ = line_ = 0;
        }
        if (rec.hasFill0)
            fill0_ = rec.fill0 <= layer_.styles.fills.size() ? rec.fill0 : 0;
        if (rec.hasFill1)
            fill1_ = rec.fill1 <= layer_.styles.fills.size() ? rec.fill1 : 0;
        // A move or a new line style ends the current stroke run, so the next line edge starts a
        // new subpath at the pen.
        if (rec.hasLine || rec.hasMove)
            endStroke();
        if (rec.hasLine)
            line_ = rec.line <= layer_.styles.lines.size() ? rec.line : 0;
        if (rec.hasMove)
            pen_ = rec.to;
    }

    void edge(const ShapeRecord& rec)
    {
        Edge e{pen_, rec.control, rec.to, rec.curve};
        if (fill0_ && fill1_ && fill0_ != fill1_)
            layer_.tiled = true;
        if (fill1_)
            fills_[fill1_ - 1].push_back(e);
        // The edge is reversed for fill0 so that each fill's list holds edges with that fill on
        // one consistent side, which lets chain join them end to start.
        if (fill0_)
            fills_[fill0_ - 1].push_back(Edge{e.b, e.c, e.a, e.curve});
        if (line_) {
            QPainterPath& p = strokes_[line_ - 1];
            // The first line edge after a break moves to the pen and remembers where the run
            // began, for endStroke's closing test.
            if (!inStroke_) {
                p.moveTo(pen_);
                strokeStart_ = pen_;
                inStroke_ = true;
            }
            if (e.curve)
                p.quadTo(e.c, e.b);
            else
                p.lineTo(e.b);
        }
        // The pen advances even when no fill or line is selected.
        pen_ = rec.to;
    }

    void flush()
    {
        endStroke();
        for (std::size_t i = 0; i < fills_.size(); ++i) {
            if (fills_[i].empty())
                continue;
            QPainterPath p = chain(fills_[i], nonZero_);
            // Bounds grow by the control-point rectangles. Strokes add half their width on each
            // side, so a 40-twip line adds 20.
            out_.bounds |= p.controlPointRect();
            layer_.fills.push_back({std::move(p), std::uint32_t(i)});
        }
        for (std::size_t i = 0; i < strokes_.size(); ++i) {
            if (strokes_[i].isEmpty())
                continue;
            double w = layer_.styles.lines[i].width / 2;
            out_.bounds |= strokes_[i].controlPointRect().adjusted(-w, -w, w, w);
            layer_.strokes.push_back({std::move(strokes_[i]), std::uint32_t(i)});
        }
        // Layers that draw nothing are dropped, and layer_ is reset in either case.
        if (!layer_.fills.empty() || !layer_.strokes.empty())
            out_.layers.push_back(std::move(layer_));
        layer_ = ShapeLayer();
    }

private:
    void begin(const StyleSet& set)
    {
        layer_ = ShapeLayer();
        layer_.styles = set;
        fills_.assign(set.fills.size(), {});
        strokes_.assign(set.lines.size(), QPainterPath());
    }

    void endStroke()
    {
        if (inStroke_ && line_) {
            QPainterPath& p = strokes_[line_ - 1];
            // A run that ends where it began, within 1/16 unit, is closed so its ends join instead
            // of taking caps.
            if (keyOf(p.currentPosition()) == keyOf(strokeStart_))
                p.closeSubpath();
        }
        inStroke_ = false;
    }

    const std::vector<StyleSet>& sets_;
    bool nonZero_;
    ShapeChar& out_;
    ShapeLayer layer_;
    std::vector<std::vector<Edge>> fills_;
    std::vector<QPainterPath> strokes_;
    QPointF pen_, strokeStart_;
    bool inStroke_ = false;
    std::uint32_t fill0_ = 0, fill1_ = 0, line_ = 0;
};

// A morph fill holds both ends in one record. The start is returned and the end is written to end.
// end copies the start and then takes only the values stored twice. Unknown types give transparent
// solids for both.
FillStyle readMorphFill(Reader& r, FillStyle& end)
{
    FillStyle s;
    std::uint8_t type = r.u8();
    if (type == 0x00) {
        s.color = r.rgba();
        end = s;
        end.color = r.rgba();
    } else if (type == 0x10 || type == 0x12 || type == 0x13) {
        s.kind = type == 0x10 ? FillStyle::Linear : type == 0x12 ? FillStyle::Radial : FillStyle::Focal;
        s.matrix = r.matrix();
        Matrix em = r.matrix();
        const int count = readGradientHead(r, s);
        end = s;
        end.matrix = em;
        for (int i = 0; i < count && !r.failed(); ++i) {
            double sp = r.u8() / 255.0;
            QColor sc = r.rgba();
            double ep = r.u8() / 255.0;
            QColor ec = r.rgba();
            s.stops.append({sp, sc});
            end.stops.append({ep, ec});
        }
        if (type == 0x13) {
            // Focal points are 8.8 fixed point clamped to -1..1, so 0x0080 gives 0.5.
            s.focal = std::clamp(r.fixed8(), -1.0, 1.0);
            end.focal = std::clamp(r.fixed8(), -1.0, 1.0);
        }
    } else if (type >= 0x40 && type <= 0x43) {
        s.kind = FillStyle::Bitmap;
        s.bitmapId = r.u16();
        // Bit 0 marks clipped (0x41, 0x43) and bit 1 turns smoothing off (0x42, 0x43).
        s.clipped = type & 1;
        s.smooth = !(type & 2);
        s.matrix = r.matrix();
        end = s;
        end.matrix = r.matrix();
    } else {
        s.color = Qt::transparent;
        end = s;
    }
    return s;
}

} // namespace

Matrix Matrix::lerp(const Matrix& p, const Matrix& q, double t)
{
    // Each component is interpolated linearly: t=0 gives p and t=1 gives q.
    auto m = [t](float x, float y) { return float(x + (y - x) * t); };
    return {m(p.a, q.a), m(p.b, q.b), m(p.c, q.c), m(p.d, q.d), m(p.tx, q.tx), m(p.ty, q.ty)};
}

std::shared_ptr<ShapeChar> buildShape(const std::vector<StyleSet>& styleSets, const std::vector<ShapeRecord>& records,
                                      bool nonZero)
{
    auto shape = std::make_shared<ShapeChar>();
    Builder b(styleSets, nonZero, *shape);
    for (const ShapeRecord& rec : records) {
        if (rec.type == ShapeRecord::Style)
            b.style(rec);
        else
            b.edge(rec);
    }
    b.flush();
    return shape;
}

const QPainterPath& ShapeChar::coverage() const
{
    // The union is built once, even across threads. The first fill is simplified and later ones
    // are united, all under the winding rule.
    std::call_once(coverageOnce_, [this] {
        QPainterPath all;
        all.setFillRule(Qt::WindingFill);
        for (const ShapeLayer& layer : layers) {
            for (const FillPath& f : layer.fills)
                all = all.isEmpty() ? f.path.simplified() : all.united(f.path);
        }
        coverage_ = all;
    });
    return coverage_;
}

std::shared_ptr<const ScaledPaths> ShapeChar::cachedPaths(const QTransform& linear) const
{
    // The mutex guards scaled_. A hit is rotated to the front, so the list stays ordered from most
    // to least recently used.
    std::lock_guard lock(scaledMutex_);
    for (std::size_t i = 0; i < scaled_.size(); ++i)
        if (scaled_[i].first == linear) {
            std::rotate(scaled_.begin(), scaled_.begin() + std::ptrdiff_t(i), scaled_.begin() + std::ptrdiff_t(i) + 1);
            return scaled_.front().second;
        }
    return nullptr;
}

void ShapeChar::keepPaths(const QTransform& linear, std::shared_ptr<const ScaledPaths> paths) const
{
    constexpr std::size_t kept = 4; // transforms per shape: tiles of one size, a preview, a prize window
    std::lock_guard lock(scaledMutex_);
    // The newest entry goes to the front, and the oldest beyond the limit is dropped.
    scaled_.insert(scaled_.begin(), {linear, std::move(paths)});
    if (scaled_.size() > kept)
        scaled_.resize(kept);
}

namespace detail {

FillStyle readFillStyle(Reader& r, int shapeVersion)
{
    FillStyle f;
    std::uint8_t type = r.u8();
    switch (type) {
    case 0x00:
        // Shape version 3 and above store RGBA, earlier versions RGB.
        f.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        break;
    case 0x10:
    case 0x12:
    case 0x13:
        f.kind = type == 0x10 ? FillStyle::Linear : type == 0x12 ? FillStyle::Radial : FillStyle::Focal;
        f.matrix = r.matrix();
        f.stops = readGradient(r, shapeVersion, f);
        // The ramp is worked out once here, after the stops are known.
        f.ramp = std::make_shared<const QGradientStops>(rampStops(f));
        if (type == 0x13)
            f.focal = std::clamp(r.fixed8(), -1.0, 1.0);
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f.kind = FillStyle::Bitmap;
        f.bitmapId = r.u16();
        f.matrix = r.matrix();
        f.clipped = type & 1;
        f.smooth = !(type & 2);
        break;
    default:
        f.color = Qt::transparent;
        break;
    }
    return f;
}

StyleSet readStyles(Reader& r, int shapeVersion)
{
    StyleSet s;
    // Extended 16-bit counts apply from shape version 2.
    std::uint32_t fills = readCount(r, shapeVersion >= 2);
    for (std::uint32_t i = 0; i < fills && !r.failed(); ++i)
        s.fills.push_back(readFillStyle(r, shapeVersion));
    std::uint32_t lines = readCount(r, shapeVersion >= 2);
    for (std::uint32_t i = 0; i < lines && !r.failed(); ++i) {
        LineStyle l;
        l.width = r.u16();
        if (shapeVersion >= 4) {
            // Version 4 packs 16 flag bits: caps, join, fill flag, the no-scale and hinting flags,
            // then bits that are read and discarded, then the end cap.
            unsigned startCap = r.ub(2), join = r.ub(2);
            bool hasFill = r.ub(1);
            l.noHScale = r.ub(1);
            l.noVScale = r.ub(1);
            l.pixelHinting = r.ub(1);
            r.ub(5);
            r.ub(1);
            l.cap = capOf(startCap);
            // The end cap is kept only where it differs from the start cap.
            if (const Qt::PenCapStyle endCap = capOf(r.ub(2)); endCap != l.cap)
                l.endCap = endCap;
            l.join = joinOf(join);
            // A miter limit is stored only for join 2. It is 8.8 fixed point raised to at least 1,
            // so 0x0300 gives 3.
            if (join == 2)
                l.miterLimit = std::max(1.0, r.u16() / 256.0);
            l.hasFill = hasFill;
            if (hasFill) {
                l.fill = readFillStyle(r, shapeVersion);
                // A filled line keeps its fill but also gets one colour for where only a colour
                // can be used.
                l.color = solidOf(l.fill);
            } else {
                l.color = r.rgba();
            }
        } else {
            l.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        }
        s.lines.push_back(l);
    }
    return s;
}

std::vector<ShapeRecord> readShapeRecords(Reader& r, int shapeVersion, std::vector<StyleSet>* sets)
{
    std::vector<ShapeRecord> out;
    std::uint8_t bits = r.u8();
    // One byte sets the starting index widths: the high nibble for fills and the low nibble for
    // lines. Each new style set replaces them.
    int fillBits = bits >> 4, lineBits = bits & 0x0f;
    QPointF pen;
    while (!r.failed()) {
        ShapeRecord rec;
        // A leading 0 bit marks a style record. Style flags of 0 end the list.
        if (r.ub(1) == 0) {
            unsigned flags = r.ub(5);
            if (flags == 0 || r.failed())
                break;
            rec.type = ShapeRecord::Style;
            // The flags are 0x01 move, 0x02 fill0, 0x04 fill1, 0x08 line and 0x10 new styles.
            if (flags & 0x01) {
                int n = int(r.ub(5));
                // Moves are absolute. Edges below are relative to the pen.
                double x = r.sb(n);
                double y = r.sb(n);
                pen = QPointF(x, y);
                rec.hasMove = true;
                rec.to = pen;
            }
            if (flags & 0x02) {
                rec.hasFill0 = true;
                rec.fill0 = r.ub(fillBits);
            }
            if (flags & 0x04) {
                rec.hasFill1 = true;
                rec.fill1 = r.ub(fillBits);
            }
            if (flags & 0x08) {
                rec.hasLine = true;
                rec.line = r.ub(lineBits);
            }
            if (flags & 0x10) {
                // New styles are always read so the bits stay in step. Without sets (morph
                // records), they are discarded and newStyles stays false.
                StyleSet s = readStyles(r, shapeVersion);
                std::uint8_t nb = r.u8();
                fillBits = nb >> 4;
                lineBits = nb & 0x0f;
                if (sets) {
                    rec.newStyles = true;
                    sets->push_back(std::move(s));
                    rec.styleSet = std::uint32_t(sets->size() - 1);
                }
            }
        } else {
            bool straight = r.ub(1);
            // The stored 4 bits plus 2 give coordinate widths of 2 to 17 bits.
            int n = int(r.ub(4)) + 2;
            rec.type = ShapeRecord::Edge;
            if (straight) {
                double dx = 0, dy = 0;
                // The general-line flag reads both deltas. Otherwise the vertical flag picks dy
                // alone or dx alone.
                if (r.ub(1)) {
                    dx = r.sb(n);
                    dy = r.sb(n);
                } else if (r.ub(1)) {
                    dy = r.sb(n);
                } else {
                    dx = r.sb(n);
                }
                pen += QPointF(dx, dy);
            } else {
                rec.curve = true;
                double cx = r.sb(n), cy = r.sb(n);
                double ax = r.sb(n), ay = r.sb(n);
                // The control point is relative to the pen and the anchor relative to the control
                // point. For example, pen (0,0), control (10,0) and anchor (0,10) end at (10,10).
                rec.control = pen + QPointF(cx, cy);
                pen = rec.control + QPointF(ax, ay);
            }
            rec.to = pen;
            // An edge cut short by the end of data is not kept.
            if (r.failed())
                break;
        }
        out.push_back(rec);
    }
    r.align();
    return out;
}

std::shared_ptr<ShapeChar> readShape(Reader& r, int code)
{
    // Codes 2, 22 and 32 map to versions 1, 2 and 3. Any other code reads as version 4.
    int version = code == 2 ? 1 : code == 22 ? 2 : code == 32 ? 3 : 4;
    std::uint16_t id = r.u16();
    QRect bounds = r.rect();
    bool nonZero = false;
    if (version == 4) {
        // Version 4 adds an edge-bounds rectangle, which is skipped, and a flags byte, whose 0x04
        // bit selects the nonzero fill rule.
        r.rect();
        nonZero = r.u8() & 0x04;
    }
    std::vector<StyleSet> sets;
    sets.push_back(readStyles(r, version));
    std::vector<ShapeRecord> recs = readShapeRecords(r, version, &sets);
    auto shape = buildShape(sets, recs, nonZero);
    shape->id = id;
    // The declared bounds replace the built ones unless they are empty.
    if (!bounds.isEmpty())
        shape->bounds = bounds;
    return shape;
}

std::shared_ptr<MorphChar> readMorph(Reader& r, int code)
{
    auto m = std::make_shared<MorphChar>();
    m->id = r.u16();
    // The start and end bounds are skipped. Code 84 also has two edge-bounds rectangles and a
    // flags byte.
    r.rect();
    r.rect();
    if (code == 84) {
        r.rect();
        r.rect();
        r.u8();
    }
    r.u32(); // offset of the end edges: they follow the start edges anyway
    // Morph counts are always read as extended.
    std::uint32_t fills = readCount(r, true);
    for (std::uint32_t i = 0; i < fills && !r.failed(); ++i) {
        FillStyle end;
        m->startStyles.fills.push_back(readMorphFill(r, end));
        m->endStyles.fills.push_back(end);
    }
    std::uint32_t lines = readCount(r, true);
    for (std::uint32_t i = 0; i < lines && !r.failed(); ++i) {
        LineStyle s, e;
        double startWidth = r.u16(), endWidth = r.u16();
        if (code == 84) {
            unsigned startCap = r.ub(2), join = r.ub(2);
            bool hasFill = r.ub(1);
            s.noHScale = r.ub(1);
            s.noVScale = r.ub(1);
            s.pixelHinting = r.ub(1);
            s.cap = capOf(startCap);
            // After 8 bits of flags the reader is byte-aligned, and the end cap is the low two
            // bits of the next byte.
            if (const Qt::PenCapStyle endCap = capOf(r.u8() & 0x03); endCap != s.cap)
                s.endCap = endCap;
            s.join = joinOf(join);
            if (join == 2)
                s.miterLimit = std::max(1.0, r.u16() / 256.0);
            QColor startColor, endColor;
            if (hasFill) {
                FillStyle ef;
                FillStyle sf = readMorphFill(r, ef);
                startColor = solidOf(sf);
                endColor = solidOf(ef);
            } else {
                startColor = r.rgba();
                endColor = r.rgba();
            }
            s.color = startColor;
            e = s;
            e.color = endColor;
        } else {
            s.color = r.rgba();
            e.color = r.rgba();
        }
        s.width = startWidth;
        e.width = endWidth;
        m->startStyles.lines.push_back(s);
        m->endStyles.lines.push_back(e);
    }
    // Both edge lists are read as shape version 3, with no style sets collected.
    m->startRecords = readShapeRecords(r, 3, nullptr);
    m->endRecords = readShapeRecords(r, 3, nullptr);
    return m;
}

} // namespace detail

std::shared_ptr<const ShapeChar> MorphChar::at(int ratio) const
{
    // Ratios are clamped to 0..65535 and serve as the cache key.
    ratio = std::clamp(ratio, 0, 65535);
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(ratio);
        if (it != cache_.end())
            return it->second;
    }
    // The ratio maps linearly to t, so 32768 gives about 0.5.
    const double t = ratio / 65535.0;
    StyleSet styles = startStyles;
    for (std::size_t i = 0; i < styles.fills.size() && i < endStyles.fills.size(); ++i) {
        styles.fills[i] = lerpFill(startStyles.fills[i], endStyles.fills[i], t);
        // Gradient ramps are rebuilt from the interpolated stops.
        if (styles.fills[i].kind != FillStyle::Solid && styles.fills[i].kind != FillStyle::Bitmap)
            styles.fills[i].ramp = std::make_shared<const QGradientStops>(rampStops(styles.fills[i]));
    }
    for (std::size_t i = 0; i < styles.lines.size() && i < endStyles.lines.size(); ++i) {
        styles.lines[i].width = startStyles.lines[i].width + (endStyles.lines[i].width - startStyles.lines[i].width) * t;
        styles.lines[i].color = lerpColor(startStyles.lines[i].color, endStyles.lines[i].color, t);
    }

    // Pair the edges of both lists; style changes come from the start list.
    std::vector<ShapeRecord> out;
    out.reserve(startRecords.size());
    const auto& E = endRecords;
    std::size_t j = 0;
    QPointF penS, penE;
    // Skips the end list's style records, keeping the last move, and reports whether any moved the
    // end pen.
    auto takeEndStyles = [&] {
        bool moved = false;
        while (j < E.size() && E[j].type == ShapeRecord::Style) {
            if (E[j].hasMove) {
                penE = E[j].to;
                moved = true;
            }
            ++j;
        }
        return moved;
    };
    for (const ShapeRecord& s : startRecords) {
        if (s.type == ShapeRecord::Style) {
            bool endMoved = takeEndStyles();
            ShapeRecord o = s;
            // The output uses one style set, so style-set switches from the start list are
            // dropped.
            o.newStyles = false;
            if (s.hasMove)
                penS = s.to;
            // A move in either list becomes a move to the interpolated pen.
            if (s.hasMove || endMoved) {
                o.hasMove = true;
                o.to = lerpPoint(penS, penE, t);
            }
            out.push_back(o);
            continue;
        }
        // A move found only in the end list before this edge gets its own move record.
        if (takeEndStyles()) {
            ShapeRecord mv;
            mv.type = ShapeRecord::Style;
            mv.hasMove = true;
            mv.to = lerpPoint(penS, penE, t);
            out.push_back(mv);
        }
        // Straight edges get a midpoint control so they interpolate like quadratics. For example,
        // pen (0,0) to (20,0) gives control (10,0). The result is curved if either side is.
        QPointF sc = s.curve ? s.control : (penS + s.to) / 2;
        QPointF ec = penE, eto = penE;
        bool endCurve = false;
        // If the end list has run out, the end edge collapses to the end pen.
        if (j < E.size()) {
            const ShapeRecord& x = E[j++];
            endCurve = x.curve;
            ec = x.curve ? x.control : (penE + x.to) / 2;
            eto = x.to;
        }
        ShapeRecord e;
        e.type = ShapeRecord::Edge;
        e.curve = s.curve || endCurve;
        e.control = lerpPoint(sc, ec, t);
        e.to = lerpPoint(s.to, eto, t);
        out.push_back(e);
        penS = s.to;
        penE = eto;
    }
    // The morph is built as one style set under the even-odd rule.
    std::shared_ptr<const ShapeChar> shape = buildShape({styles}, out, false);
    std::lock_guard lock(mutex_);
    // The cache is bounded by clearing every entry once it holds 256 ratios.
    if (cache_.size() >= 256)
        cache_.clear();
    // emplace does not replace an entry another thread added meanwhile. This call still returns
    // the shape it built.
    cache_.emplace(ratio, shape);
    return shape;
}

} // namespace zv::swf
