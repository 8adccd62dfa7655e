// Shapes on the device: fills (solid, gradient, bitmap), strokes as pens or
// outlines, hairlines and strokes hinted to the pixel grid.
#include "platform/swf/SwfDraw.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zv::swf {

namespace {

// A focal point on the circle itself would put the start of the gradient on
// its end; it is kept just inside.
constexpr double focalLimit = 0.98;

// Device-space paths. Curves are flattened here, finely enough that a shape
// made of many small curves lands on the same pixels as the curves would.
constexpr double flatness = 1 / 32.0; // largest distance from the curve, in pixels

void addFlatCubic(QPainterPath& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // Wang's bound: n segments keep the chord within `flatness`.
    auto len = [](QPointF v) { return std::hypot(v.x(), v.y()); };
    const double m = std::max(len(p0 - 2 * p1 + p2), len(p1 - 2 * p2 + p3));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * m / flatness))), 1, 1024);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        out.lineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    out.lineTo(p3);
}

// `path` through `t`, with every anchor and control point rounded to
// `snap` (a pixel centre or corner) when hinting, curves flattened.
QPainterPath devicePath(const QPainterPath& path, const QTransform& t, std::optional<double> snap = {})
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    auto map = [&](const QPainterPath::Element& e) {
        QPointF q = t.map(QPointF(e.x, e.y));
        if (snap)
            q = QPointF(std::round(q.x() - *snap) + *snap, std::round(q.y() - *snap) + *snap);
        return q;
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.moveTo(map(e));
            break;
        case QPainterPath::LineToElement:
            out.lineTo(map(e));
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                addFlatCubic(out, out.currentPosition(), map(e), map(path.elementAt(i + 1)), map(path.elementAt(i + 2)));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A closed contour ends on its first point, which is what makes the
    // stroker join it there instead of capping it.
    return out;
}

// Within this distance (device pixels) a straight run counts as level or upright.
constexpr double axisHair = 1e-6;

// The middle of the pixel row or column nearest to `v`; on a tie, the one
// right of or below it, so a line on a whole pixel fills the pixel after it.
double pixelCentre(double v) { return std::round(v - 0.5) + 0.5; }

// Whether `path` (before `linear`) has a straight run that `linear` makes level or upright.
bool hasAxisRun(const QPainterPath& path, const QTransform& linear)
{
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type != QPainterPath::LineToElement)
            continue;
        const QPointF d = linear.map(QPointF(e) - QPointF(path.elementAt(i - 1)));
        if (std::abs(d.x()) <= axisHair || std::abs(d.y()) <= axisHair)
            return true;
    }
    return false;
}

// `path` through `t` for a line one pixel wide. Both ends of a level
// straight run go to the middle of a pixel row, both ends of an upright one
// to the middle of a column, so the run fills that row or column alone
// instead of two halves; slanted runs and curves keep their places, apart
// from an end they share with a run laid on the grid. Curves are flattened.
QPainterPath hairlinePath(const QPainterPath& path, const QTransform& t)
{
    const int n = path.elementCount();
    std::vector<QPointF> at(static_cast<std::size_t>(n));
    std::vector<std::uint8_t> snap(static_cast<std::size_t>(n), 0); // 1: x to a column's middle, 2: y to a row's
    for (int i = 0; i < n; ++i)
        at[std::size_t(i)] = t.map(QPointF(path.elementAt(i)));
    for (int i = 1; i < n; ++i) {
        if (path.elementAt(i).type != QPainterPath::LineToElement)
            continue;
        const QPointF a = at[std::size_t(i - 1)], b = at[std::size_t(i)];
        const std::uint8_t s = (std::abs(b.x() - a.x()) <= axisHair ? 1 : 0) | (std::abs(b.y() - a.y()) <= axisHair ? 2 : 0);
        snap[std::size_t(i - 1)] |= s;
        snap[std::size_t(i)] |= s;
    }
    // A closed run ends where it starts: both places move alike.
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && path.elementAt(end).type != QPainterPath::MoveToElement)
            ++end;
        if (end - start > 1 && QPointF(path.elementAt(start)) == QPointF(path.elementAt(end - 1)))
            snap[std::size_t(start)] = snap[std::size_t(end - 1)] = snap[std::size_t(start)] | snap[std::size_t(end - 1)];
        start = end;
    }
    auto point = [&](int i) {
        QPointF q = at[std::size_t(i)];
        const std::uint8_t s = snap[std::size_t(i)];
        return QPointF(s & 1 ? pixelCentre(q.x()) : q.x(), s & 2 ? pixelCentre(q.y()) : q.y());
    };
    QPainterPath out;
    for (int i = 0; i < n; ++i) {
        switch (path.elementAt(i).type) {
        case QPainterPath::MoveToElement:
            out.moveTo(point(i));
            break;
        case QPainterPath::LineToElement:
            out.lineTo(point(i));
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                addFlatCubic(out, out.currentPosition(), at[std::size_t(i)], at[std::size_t(i + 1)], point(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out;
}

// The device width of a stroke: its width scaled as the line style says,
// never below one pixel (a width of 0 is a one-pixel hairline).
double strokeWidth(const LineStyle& l, const QTransform& world)
{
    const double sx = std::hypot(world.m11(), world.m12()); // length of the transformed x unit
    const double sy = std::hypot(world.m21(), world.m22());
    double s;
    if (l.noHScale && l.noVScale)
        s = 1 / 20.0;
    else if (l.noHScale)
        s = sy;
    else if (l.noVScale)
        s = sx;
    else
        s = std::sqrt((sx * sx + sy * sy) / 2);
    double w = l.width * s;
    if (!std::isfinite(w))
        w = 1;
    return std::max(w, 1.0);
}

// The cap of style `cap` and width `w` at `at`, the line leaving in the
// unit direction `out`: a half disc, or a half square beyond the point.
void addCap(QPainterPath& caps, Qt::PenCapStyle cap, QPointF at, QPointF out, double w)
{
    const double r = w / 2;
    if (cap == Qt::RoundCap) {
        caps.addEllipse(at, r, r);
    } else if (cap == Qt::SquareCap) {
        const QPointF across(-out.y() * r, out.x() * r), beyond = out * r;
        caps.addPolygon(QPolygonF({at + across, at + across + beyond, at - across + beyond, at - across, at + across}));
    }
}

// The outline of `path` stroked `width` wide. A line whose two ends have
// caps of different styles is stroked without caps, and each open run gets
// its start cap and its end cap added.
QPainterPath strokeOutline(const QPainterPath& path, const LineStyle& l, double width, double curveThreshold = -1)
{
    QPen pen = Painter::strokePen(l, width);
    if (!l.endCap || *l.endCap == l.cap) {
        QPainterPathStroker stroker(pen);
        if (curveThreshold > 0)
            stroker.setCurveThreshold(curveThreshold);
        return stroker.createStroke(path);
    }
    pen.setCapStyle(Qt::FlatCap);
    QPainterPathStroker stroker(pen);
    if (curveThreshold > 0)
        stroker.setCurveThreshold(curveThreshold);
    QPainterPath outline = stroker.createStroke(path);
    QPainterPath caps;
    caps.setFillRule(Qt::WindingFill);
    auto unit = [](QPointF v) {
        const double n = std::hypot(v.x(), v.y());
        return n > 0 ? v / n : QPointF();
    };
    const int n = path.elementCount();
    for (int i = 0; i < n;) {
        // One run: from its move to the element before the next move.
        int end = i + 1;
        while (end < n && path.elementAt(end).type != QPainterPath::MoveToElement)
            ++end;
        const QPointF first = path.elementAt(i), last = path.elementAt(end - 1);
        if (end - i > 1 && first != last) {
            QPointF into, outOf;
            for (int k = i + 1; k < end && into.isNull(); ++k)
                into = unit(QPointF(path.elementAt(k)) - first);
            for (int k = end - 2; k >= i && outOf.isNull(); --k)
                outOf = unit(last - QPointF(path.elementAt(k)));
            if (!into.isNull())
                addCap(caps, l.cap, first, -into, width);
            if (!outOf.isNull())
                addCap(caps, *l.endCap, last, outOf, width);
        }
        i = end;
    }
    if (caps.isEmpty())
        return outline;
    outline.setFillRule(Qt::WindingFill);
    return outline.united(caps);
}

} // namespace

QBrush Painter::gradientBrush(const FillStyle& f, const ColorTransform& cx, const QTransform& toDevice) const
{
    QGradient g;
    if (f.kind == FillStyle::Linear)
        g = QLinearGradient(-16384, 0, 16384, 0);
    else if (f.kind == FillStyle::Radial)
        g = QRadialGradient(0, 0, 16384);
    else
        g = QRadialGradient(QPointF(0, 0), 16384, QPointF(std::clamp(f.focal, -focalLimit, focalLimit) * 16384, 0));
    g.setStops(cx.isIdentity() && f.ramp ? *f.ramp : rampStops(f, cx));
    g.setSpread(f.spread == 1 ? QGradient::ReflectSpread : f.spread == 2 ? QGradient::RepeatSpread : QGradient::PadSpread);
    QBrush b(g);
    b.setTransform(f.matrix.toTransform() * toDevice);
    return b;
}

const QImage* Painter::bitmap(std::uint16_t id) const
{
    const Character* c = movie.character(id);
    if (!c || c->kind != Character::Bitmap)
        return nullptr;
    const QImage& img = static_cast<const BitmapChar*>(c)->image;
    return img.isNull() ? nullptr : &img;
}

void Painter::fillBitmap(const QPainterPath& path, const FillStyle& f, const ColorTransform& cx, const QTransform& toPainter)
{
    const QImage* src = bitmap(f.bitmapId);
    if (!src)
        return;
    QImage tinted;
    const QImage* img = src;
    double opacity = 1;
    if (cx.onlyAlpha()) {
        opacity = std::clamp(double(cx.am), 0.0, 1.0);
    } else if (!cx.isIdentity()) {
        tinted = transformImage(*src, cx);
        img = &tinted;
    }
    p.save();
    p.setOpacity(p.opacity() * opacity);
    p.setRenderHint(QPainter::SmoothPixmapTransform, f.smooth);
    const QTransform m = f.matrix.toTransform() * toPainter;
    if (!f.clipped) {
        QBrush b(*img);
        b.setTransform(m);
        p.fillPath(path, b);
        p.restore();
        return;
    }
    // Clipped: the image once, its edge pixels stretched outwards.
    p.setClipPath(path, Qt::IntersectClip);
    bool invertible = false;
    QTransform inv = m.inverted(&invertible);
    p.setTransform(m * p.transform());
    const double w = img->width(), h = img->height();
    if (invertible) {
        QRectF area = inv.mapRect(path.boundingRect());
        double l = std::min(area.left(), 0.0), t = std::min(area.top(), 0.0);
        double r = std::max(area.right(), w), b = std::max(area.bottom(), h);
        auto strip = [&](QRectF target, QRectF source) {
            if (target.width() > 0 && target.height() > 0)
                p.drawImage(target, *img, source);
        };
        strip({l, 0, -l, h}, {0, 0, 1, h});
        strip({w, 0, r - w, h}, {w - 1, 0, 1, h});
        strip({0, t, w, -t}, {0, 0, w, 1});
        strip({0, h, w, b - h}, {0, h - 1, w, 1});
        strip({l, t, -l, -t}, {0, 0, 1, 1});
        strip({w, t, r - w, -t}, {w - 1, 0, 1, 1});
        strip({l, h, -l, b - h}, {0, h - 1, 1, 1});
        strip({w, h, r - w, b - h}, {w - 1, h - 1, 1, 1});
    }
    p.drawImage(QPointF(0, 0), *img);
    p.restore();
}

QPen Painter::strokePen(const LineStyle& l, double width)
{
    QPen pen;
    pen.setCapStyle(l.cap);
    pen.setJoinStyle(l.join);
    pen.setMiterLimit(l.miterLimit);
    pen.setWidthF(width);
    return pen;
}

std::pair<double, double> Painter::stretch(const QTransform& linear)
{
    const double a = linear.m11(), b = linear.m12(), c = linear.m21(), d = linear.m22();
    const double s = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double root = std::sqrt(std::max(0.0, s * s - 4 * det * det));
    return {std::sqrt(std::max(0.0, (s - root) / 2)), std::sqrt((s + root) / 2)};
}

QPainterPath Painter::stretchedStroke(const QPainterPath& path, const LineStyle& l, const QTransform& linear)
{
    const auto [least, most] = stretch(linear);
    return devicePath(strokeOutline(path, l, std::max(l.width, 1 / least), flatness / most), linear);
}

std::shared_ptr<const ScaledPaths> Painter::scaledPaths(const ShapeChar& shape, const QTransform& linear)
{
    if (auto cached = shape.cachedPaths(linear))
        return cached;
    auto out = std::make_shared<ScaledPaths>();
    for (const ShapeLayer& layer : shape.layers) {
        auto& fills = out->fills.emplace_back();
        for (const FillPath& fp : layer.fills)
            fills.push_back(devicePath(fp.path, linear));
        auto& strokes = out->strokes.emplace_back();
        auto& hairlines = out->hairlines.emplace_back();
        auto& axisRuns = out->axisRuns.emplace_back();
        for (const StrokePath& sp : layer.strokes) {
            const LineStyle& l = layer.styles.lines[sp.style];
            // A flattened transform (no width in some direction) keeps a device pen.
            const auto [least, most] = stretch(linear);
            const bool scales = !l.noHScale && !l.noVScale && least > 1e-6 && std::isfinite(most);
            const double w = scales ? l.width * most : strokeWidth(l, linear);
            hairlines.push_back(w <= 1 && !l.pixelHinting);
            axisRuns.push_back(hairlines.back() && hasAxisRun(sp.path, linear));
            if (l.pixelHinting) {
                strokes.emplace_back();
            } else if (w <= 1) {
                strokes.push_back(devicePath(sp.path, linear));
            } else if (scales) {
                strokes.push_back(stretchedStroke(sp.path, l, linear));
            } else {
                strokes.push_back(strokeOutline(devicePath(sp.path, linear), l, w));
            }
        }
    }
    shape.keepPaths(linear, out);
    return out;
}

void Painter::drawFill(const FillStyle& f, const QPainterPath& path, const ColorTransform& cx, const QTransform& linear)
{
    switch (f.kind) {
    case FillStyle::Solid:
        p.fillPath(path, cx.apply(f.color));
        break;
    case FillStyle::Bitmap:
        fillBitmap(path, f, cx, linear);
        break;
    default:
        p.fillPath(path, gradientBrush(f, cx, linear));
        break;
    }
}

void Painter::drawAdjacentFills(const ShapeLayer& layer, const std::vector<QPainterPath>& paths, const QTransform& world,
                                const ColorTransform& cx)
{
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const QRect device(0, 0, p.device()->width(), p.device()->height());
    auto onDevice = [&](const QRectF& r) {
        return r.translated(world.dx(), world.dy()).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(device);
    };
    QRectF covered;
    for (const QPainterPath& path : paths)
        covered |= path.controlPointRect();
    const QRect box = onDevice(covered);
    if (box.isEmpty())
        return;
    QImage sum = transparentImage(box.size());
    if (sum.isNull())
        return;
    QPainter sp(&sum);
    sp.setCompositionMode(QPainter::CompositionMode_Plus);
    for (std::size_t i = 0; i < layer.fills.size(); ++i) {
        const QRect area = onDevice(paths[i].controlPointRect());
        if (area.isEmpty())
            continue;
        QImage one = transparentImage(area.size());
        if (one.isNull())
            continue;
        {
            QPainter op(&one);
            op.setRenderHints(p.renderHints());
            op.setPen(Qt::NoPen);
            op.setTransform(QTransform::fromTranslate(world.dx() - area.left(), world.dy() - area.top()));
            Painter{op, movie, {1, 1}, false, nullptr, {}}.drawFill(layer.styles.fills[layer.fills[i].style], paths[i], cx,
                                                                    linear);
        }
        sp.drawImage(area.topLeft() - box.topLeft(), one);
    }
    sp.end();
    p.save();
    p.resetTransform();
    p.drawImage(box.topLeft(), sum);
    p.restore();
}

void Painter::drawShape(const ShapeChar& shape, const QTransform& world, const ColorTransform& cx)
{
    // Paths are drawn in device pixels, made once per scale of the shape
    // and moved to where it stands: fills flattened finely, strokes with
    // pens of their device width.
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const QTransform shift = QTransform::fromTranslate(world.dx(), world.dy());
    const std::shared_ptr<const ScaledPaths> paths = scaledPaths(shape, linear);
    p.setTransform(shift);
    for (std::size_t li = 0; li < shape.layers.size(); ++li) {
        const ShapeLayer& layer = shape.layers[li];
        if (layer.tiled && layer.fills.size() > 1 && p.testRenderHint(QPainter::Antialiasing))
            drawAdjacentFills(layer, paths->fills[li], world, cx);
        else
            for (std::size_t i = 0; i < layer.fills.size(); ++i)
                drawFill(layer.styles.fills[layer.fills[i].style], paths->fills[li][i], cx, linear);
        for (std::size_t i = 0; i < layer.strokes.size(); ++i) {
            const LineStyle& l = layer.styles.lines[layer.strokes[i].style];
            const bool gradient = l.hasFill && l.fill.kind != FillStyle::Solid && l.fill.kind != FillStyle::Bitmap;
            if (paths->hairlines[li][i]) {
                QPen pen = strokePen(l, 1);
                pen.setCosmetic(true);
                if (gradient)
                    pen.setBrush(gradientBrush(l.fill, cx, linear));
                else
                    pen.setColor(cx.apply(l.color));
                if (paths->axisRuns[li][i]) {
                    // Level and upright runs lie on pixel centres, wherever
                    // the shape stands: one whole row or column, not two half ones.
                    if (gradient)
                        pen.setBrush(gradientBrush(l.fill, cx, world));
                    p.resetTransform();
                    p.strokePath(hairlinePath(layer.strokes[i].path, world), pen);
                    p.setTransform(shift);
                    continue;
                }
                p.strokePath(paths->strokes[li][i], pen);
                continue;
            }
            if (!l.pixelHinting) {
                const QPainterPath& outline = paths->strokes[li][i];
                if (gradient)
                    p.fillPath(outline, gradientBrush(l.fill, cx, linear));
                else
                    p.fillPath(outline, cx.apply(l.color));
                continue;
            }
            // Hinted: anchors on the pixel grid, a whole-pixel width.
            const double w = std::max(1.0, std::round(strokeWidth(l, world)));
            const double snap = std::fmod(w, 2.0) == 1 ? 0.5 : 0.0; // an odd width covers whole pixels around pixel centres
            const QBrush brush = gradient ? gradientBrush(l.fill, cx, world) : QBrush(cx.apply(l.color));
            const QPainterPath hinted = devicePath(layer.strokes[i].path, world, snap);
            p.resetTransform();
            if (l.endCap && *l.endCap != l.cap) {
                p.fillPath(strokeOutline(hinted, l, w), brush);
            } else {
                QPen pen = strokePen(l, w);
                pen.setBrush(brush);
                p.strokePath(hinted, pen);
            }
            p.setTransform(shift);
        }
    }
}

} // namespace zv::swf
