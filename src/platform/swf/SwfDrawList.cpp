// The display list on the device: each object by its kind, masks, and the
// objects drawn alone to be filtered or blended with what is below them.
#include "platform/swf/SwfDraw.h"

#include "platform/swf/SwfEffects.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

// Converts to straight (non-premultiplied) ARGB32 so the colour transform sees each pixel's real
// colour, then maps every pixel in place; the result stays in that format.
QImage transformImage(const QImage& src, const ColorTransform& cx)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = cx.apply(QColor::fromRgba(row[x])).rgba();
    }
    return img;
}

// The image is premultiplied and fully transparent; it comes back null when the size is empty or
// cannot be allocated, which the callers check before painting into it.
QImage transparentImage(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    if (!img.isNull())
        img.fill(Qt::transparent);
    return img;
}

void Painter::drawPicture(const QImage& img, const QRectF& target, const QTransform& world, const ColorTransform& cx, bool smooth)
{
    if (img.isNull() || target.isEmpty())
        return;
    p.save();
    p.setTransform(world);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // A transform that only scales alpha becomes painter opacity on top of the current one,
    // clamped to 0..1, which avoids copying the image; any other transform paints a recoloured
    // copy.
    if (cx.onlyAlpha()) {
        p.setOpacity(p.opacity() * std::clamp(double(cx.am), 0.0, 1.0));
        p.drawImage(target, img);
    } else {
        p.drawImage(target, transformImage(img, cx));
    }
    p.restore();
}

void Painter::drawEditText(const EditTextChar& e, const QTransform& world, const ColorTransform& cx)
{
    if (e.border) {
        // White inside, and a black line one device pixel wide on the
        // outermost pixels inside the bounds, laid on the pixel grid.
        const QRectF area = world.mapRect(e.bounds);
        // Device edges are rounded to whole pixels and the far ones taken back by one: an area
        // from 10.4 to 30.6 gives columns 10 to 30, with the border in columns 10 and 30.
        const QRect box(QPoint(int(std::lround(area.left())), int(std::lround(area.top()))),
                        QPoint(int(std::lround(area.right())) - 1, int(std::lround(area.bottom())) - 1));
        if (!box.isEmpty()) {
            // The box is already in device pixels, so the transform is cleared before filling; the
            // world transform is set again afterwards for the text.
            p.resetTransform();
            p.fillRect(box, cx.apply(Qt::white));
            const QColor black = cx.apply(Qt::black);
            p.fillRect(QRect(box.left(), box.top(), box.width(), 1), black);
            p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), black);
            p.fillRect(QRect(box.left(), box.top(), 1, box.height()), black);
            p.fillRect(QRect(box.right(), box.top(), 1, box.height()), black);
        }
    }
    p.setTransform(world);
    p.save();
    // The clip is given in the field's own units under the world transform and is dropped again by
    // restore.
    p.setClipRect(e.bounds, Qt::IntersectClip);
    drawFieldText(p, e, movie, cx);
    p.restore();
    // Leaves the painter with no pen and with the world transform set, not the transform the
    // caller had.
    p.setPen(Qt::NoPen);
}

// Builds, in device space, the area an instance covers for use as a mask: shapes and morphs by
// their coverage paths, text by its glyph runs, bitmaps, edit fields and videos by their
// rectangles, and other kinds by the union of their children.
QPainterPath Painter::coverage(const Instance& inst, const QTransform& parent, int nesting)
{
    // The instance's own matrix comes first, then the parent's, so a child is carried through
    // every enclosing transform.
    const QTransform w = inst.matrix.toTransform() * parent;
    QPainterPath out;
    // Winding fill makes overlapping pieces add up to their union; assigning a mapped path below
    // replaces this rule, so it is set again before returning.
    out.setFillRule(Qt::WindingFill);
    switch (inst.ch->kind) {
    case Character::Shape:
        out = w.map(static_cast<const ShapeChar*>(inst.ch)->coverage());
        break;
    case Character::Morph:
        out = w.map(static_cast<const MorphChar*>(inst.ch)->at(inst.ratio)->coverage());
        break;
    case Character::Text: {
        auto* t = static_cast<const TextChar*>(inst.ch);
        for (const auto& run : t->runs)
            out.addPath((t->matrix.toTransform() * w).map(run.path));
        break;
    }
    case Character::Bitmap: {
        auto* b = static_cast<const BitmapChar*>(inst.ch);
        // Bitmap sizes are in pixels and object space counts 20 units to a pixel, so a 100 by 50
        // image covers 2000 by 1000 units before the transform.
        out.addPolygon(w.map(QPolygonF(QRectF(0, 0, b->image.width() * 20.0, b->image.height() * 20.0))));
        break;
    }
    case Character::EditText:
        out.addPolygon(w.map(QPolygonF(static_cast<const EditTextChar*>(inst.ch)->bounds)));
        break;
    case Character::Video: {
        auto* v = static_cast<const VideoChar*>(inst.ch);
        out.addPolygon(w.map(QPolygonF(QRectF(0, 0, v->width * 20.0, v->height * 20.0))));
        break;
    }
    default:
        // Other kinds recurse into their children one level deeper, up to limits::maxNesting;
        // children that are masks themselves add nothing.
        if (inst.children && nesting < limits::maxNesting)
            for (const auto& [d, child] : inst.children->list)
                if (child.clipDepth == 0)
                    out.addPath(coverage(child, w, nesting + 1));
        break;
    }
    out.setFillRule(Qt::WindingFill);
    return out;
}

void Painter::drawList(const TimelineState& ts, const QTransform& world, const ColorTransform& cx, int nesting)
{
    // A live mask: the last depth it clips and its device-space coverage.
    struct Mask {
        int until;
        QPainterPath path;
    };
    std::vector<Mask> masks;
    for (const auto& [depth, inst] : ts.list) {
        // Masks lapse once the walk passes their clip depth: a mask placed at depth 2 with clip
        // depth 5 clips depths 3 to 5 and is dropped when depth 6 comes up.
        std::erase_if(masks, [depth = depth](const Mask& m) { return m.until < depth; });
        if (inst.clipDepth > 0) {
            // A mask is never drawn itself; its coverage uses the same transform its siblings get.
            masks.push_back({inst.clipDepth, coverage(inst, world, nesting)});
            continue;
        }
        if (masks.empty()) {
            drawPlaced(inst, world, cx, nesting);
            continue;
        }
        p.save();
        // Mask paths are in device space, so the transform is cleared before clipping; several
        // live masks intersect, and the draw then sets its own transforms.
        p.resetTransform();
        for (const Mask& m : masks)
            p.setClipPath(m.path, Qt::IntersectClip);
        drawPlaced(inst, world, cx, nesting);
        p.restore();
    }
}

QRectF Painter::deviceBounds(const Instance& inst, const QTransform& parent, int nesting) const
{
    const QRectF r = ownBounds(inst, parent, nesting);
    // Adds two device pixels on every side; empty bounds stay a null rectangle so callers can test
    // them with isEmpty.
    return r.isEmpty() ? QRectF() : r.adjusted(-2, -2, 2, 2);
}

// Device-space bounds by kind, matching what coverage builds; for sprites and buttons only
// visible, non-mask children count, each widened by its own filter margins at filterScale.
QRectF Painter::ownBounds(const Instance& inst, const QTransform& parent, int nesting) const
{
    const QTransform w = inst.matrix.toTransform() * parent;
    QRectF r;
    switch (inst.ch->kind) {
    case Character::Shape:
        r = w.mapRect(static_cast<const ShapeChar*>(inst.ch)->bounds);
        break;
    case Character::Morph:
        r = w.mapRect(static_cast<const MorphChar*>(inst.ch)->at(inst.ratio)->bounds);
        break;
    case Character::Text: {
        auto* t = static_cast<const TextChar*>(inst.ch);
        for (const auto& run : t->runs)
            r |= (t->matrix.toTransform() * w).mapRect(run.path.controlPointRect());
        break;
    }
    case Character::Bitmap: {
        auto* b = static_cast<const BitmapChar*>(inst.ch);
        r = w.mapRect(QRectF(0, 0, b->image.width() * 20.0, b->image.height() * 20.0));
        break;
    }
    case Character::EditText:
        r = w.mapRect(static_cast<const EditTextChar*>(inst.ch)->bounds);
        break;
    case Character::Video: {
        auto* v = static_cast<const VideoChar*>(inst.ch);
        r = w.mapRect(QRectF(0, 0, v->width * 20.0, v->height * 20.0));
        break;
    }
    case Character::Sprite:
    case Character::Button:
        if (inst.children && nesting < limits::maxNesting)
            for (const auto& [d, child] : inst.children->list) {
                if (child.clipDepth != 0 || !child.visible)
                    continue;
                const QRectF b = ownBounds(child, w, nesting + 1); // with what its own filters add
                r |= child.filters && !b.isEmpty() ? b.marginsAdded(QMarginsF(filterMargins(*child.filters, filterScale))) : b;
            }
        break;
    case Character::Font:
        break;
    }
    // QRectF union skips null rectangles, so a sprite with nothing drawable ends up empty and is
    // returned as a null rectangle.
    return r.isEmpty() ? QRectF() : r;
}

// Returns the parent transform followed by a device-space shift that puts the top left of the
// object's bounds on the nearest whole pixel.
QTransform Painter::onWholePixels(const Instance& inst, const QTransform& parent, int nesting) const
{
    const QRectF r = ownBounds(inst, parent, nesting);
    if (r.isEmpty())
        return parent;
    // The nearest whole pixel; halfway, the one right of or below it.
    const double dx = std::floor(r.left() + 0.5) - r.left(), dy = std::floor(r.top() + 0.5) - r.top();
    // A left edge of 10.3 is shifted by -0.3 to 10, one of 10.5 by +0.5 to 11; infinite or NaN
    // bounds leave the parent unchanged.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return parent;
    return parent * QTransform::fromTranslate(dx, dy);
}

void Painter::drawBackground(const Instance& inst, const QTransform& parent, const ColorTransform& cx, int nesting)
{
    const QRectF r = ownBounds(inst, parent, nesting);
    if (r.isEmpty())
        return;
    // The bounds rounded outwards, a hair's rounding error aside.
    constexpr double hair = 1e-6;
    const QRect box(QPoint(int(std::floor(r.left() + hair)), int(std::floor(r.top() + hair))),
                    QPoint(int(std::ceil(r.right() - hair)) - 1, int(std::ceil(r.bottom() - hair)) - 1));
    // Bounds from 10.2 to 20.7 give pixels 10 through 20; an edge at 21.0000001 still ends at
    // pixel 20 because the hair absorbs it.
    if (box.isEmpty())
        return;
    p.save();
    p.resetTransform();
    // The colour goes through the instance's colour transform and is filled in device pixels.
    p.fillRect(box, cx.apply(*inst.background));
    p.restore();
}

void Painter::drawPlaced(const Instance& inst, const QTransform& where, const ColorTransform& parentCx, int nesting)
{
    if (!inst.visible)
        return;
    // An object drawn as a picture of its own (filtered, or cached as a
    // bitmap) is made with the top left of its bounds on a pixel corner, and
    // the picture is put down on whole pixels: the object stands moved to the
    // nearest whole pixel, with hard edges where its bounds lie.
    const bool picture = inst.filters || inst.cached;
    const QTransform parent = picture ? onWholePixels(inst, where, nesting) : where;
    const BlendMode mode = inst.blend;
    if (!inst.filters && mode == BlendMode::Normal) {
        drawInstance(inst, parent, parentCx, nesting);
        return;
    }
    // Alpha and Erase act only on what a layer has drawn below them, so outside a layer the object
    // is skipped.
    if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && !inLayer)
        return; // nothing to act on: not drawn at all
    // Group images need a QImage target to read back and composite; any other device gets the
    // object drawn plainly, without filters or blending.
    if (p.device()->devType() != QInternal::Image) {
        drawInstance(inst, parent, parentCx, nesting);
        return;
    }
    auto& target = *static_cast<QImage*>(p.device());
    const QRect area = target.rect();
    // Only what the stage shows is drawn into the group and filtered: an
    // object beyond its edge adds nothing, not even its glow.
    const QRectF shownF = stage.isEmpty() ? QRectF(area) : stage.intersected(QRectF(area));
    const QRect shown = shownF.toAlignedRect();
    const FilterList* filters = inst.filters.get();
    QMargins grow = filters ? filterMargins(*filters, filterScale, std::max(area.width(), area.height())) : QMargins();
    // Alpha covers the whole target, since it cuts away everything outside the object; other modes
    // need only the object's padded device bounds within the shown area.
    QRect box = mode == BlendMode::Alpha ? area : deviceBounds(inst, parent, nesting).toAlignedRect().intersected(shown);
    if (box.isEmpty())
        return;
    box = box.marginsAdded(grow);
    // Flash leaves out the filters of an object too big for its picture.
    constexpr int largestSide = 8191;
    constexpr qint64 largestArea = 16777215;
    // A box of 5000 by 4000 passes the side limit but exceeds the area limit, so its filters are
    // dropped, the margins removed again, and a Normal object is drawn directly.
    if (filters
        && (box.width() > largestSide || box.height() > largestSide || qint64(box.width()) * box.height() > largestArea)) {
        filters = nullptr;
        box = box.marginsRemoved(grow).intersected(area);
        if (mode == BlendMode::Normal) {
            drawInstance(inst, parent, parentCx, nesting);
            return;
        }
    }
    if (!filters)
        box = box.intersected(area);
    // A picture holds only so much of this work; what comes after is drawn plainly.
    const std::int64_t work =
        4096 + std::int64_t(box.width()) * box.height() * (1 + (filters ? 6 * std::int64_t(filters->size()) : 0));
    // A 100 by 50 box with two filters costs 4096 + 5000 * 13 = 69096. With no budget or too
    // little left, the object is drawn plainly, and Alpha and Erase objects are dropped.
    if (!effectBudget || *effectBudget < work) {
        // An object its own filters hide (knockout, or only the effect
        // shown) is not drawn in their place either.
        if (mode != BlendMode::Alpha && mode != BlendMode::Erase && !(filters && hidesObject(*filters)))
            drawInstance(inst, parent, parentCx, nesting);
        return;
    }
    *effectBudget -= work;
    QImage group = transparentImage(box.size());
    if (group.isNull())
        return;
    {
        QPainter gp(&group);
        gp.setRenderHints(p.renderHints());
        gp.setPen(Qt::NoPen);
        // The shown area and the transform are moved by the box's top left, so the group holds
        // exactly what lands inside the box; a Layer object makes everything drawn inside it count
        // as in a layer.
        const QRectF innerStage = shownF.translated(-box.topLeft());
        gp.setClipRect(innerStage);
        Painter inner{gp, movie, filterScale, inLayer || mode == BlendMode::Layer, effectBudget, innerStage};
        const QTransform shifted = parent * QTransform::fromTranslate(-box.left(), -box.top());
        // A filtered object is drawn in its own colours; its colour
        // transform then acts on the filtered picture, effects included.
        inner.drawInstance(inst, shifted, filters ? ColorTransform() : parentCx, nesting, !filters);
    }
    if (filters) {
        // After filtering, the object's colour transform and then the parent's act on the whole
        // picture; transformImage returns straight ARGB32, so the result is turned back to
        // premultiplied.
        applyFilters(group, *filters, filterScale);
        const ColorTransform cx = inst.cxform.then(parentCx);
        if (!cx.isIdentity())
            group = transformImage(group, cx).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    p.save();
    p.resetTransform();
    switch (mode) {
    case BlendMode::Normal:
    case BlendMode::Layer:
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case BlendMode::Alpha:
        // DestinationIn keeps what is below only where the group has alpha, and DestinationOut
        // removes it there.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        break;
    case BlendMode::Erase:
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        break;
    default: {
        // Worked out on a copy of what is below, put back through the clip.
        const QRect onTarget = box.intersected(area);
        // The offset given to blendOnto is zero or negative where the box runs past the target's
        // top or left edge: a box at (-10, 5) gives (-10, 0).
        QImage below = target.copy(onTarget);
        blendOnto(below, group, box.topLeft() - onTarget.topLeft(), mode);
        group = std::move(below);
        box = onTarget;
        // The copy already holds the blended result, so Source writes it back unchanged.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        break;
    }
    }
    p.drawImage(box.topLeft(), group);
    p.restore();
}

// With ownColour false, parentCx is used as it is, because a filtered object's own colour is
// applied later to its picture.
void Painter::drawInstance(const Instance& inst, const QTransform& parent, const ColorTransform& parentCx, int nesting,
                           bool ownColour)
{
    const QTransform w = inst.matrix.toTransform() * parent;
    const ColorTransform cx = ownColour ? inst.cxform.then(parentCx) : parentCx;
    if (inst.background)
        drawBackground(inst, parent, cx, nesting);
    switch (inst.ch->kind) {
    case Character::Shape:
        drawShape(*static_cast<const ShapeChar*>(inst.ch), w, cx);
        break;
    case Character::Morph:
        drawShape(*static_cast<const MorphChar*>(inst.ch)->at(inst.ratio), w, cx);
        break;
    case Character::Bitmap: {
        const QImage& img = static_cast<const BitmapChar*>(inst.ch)->image;
        drawPicture(img, QRectF(0, 0, img.width() * 20.0, img.height() * 20.0), w, cx,
                    p.testRenderHint(QPainter::SmoothPixmapTransform));
        break;
    }
    case Character::Video:
        if (inst.video) {
            // Smoothed as the stream asks from version 8 on, before by the quality alone.
            auto* v = static_cast<const VideoChar*>(inst.ch);
            // The frame for inst.ratio comes from inst.video; an instance without it draws
            // nothing.
            const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform) && (movie.version() < 8 || v->smoothing);
            drawPicture(inst.video->frame(inst.ratio), QRectF(0, 0, v->width * 20.0, v->height * 20.0), w, cx, smooth);
        }
        break;
    case Character::Text: {
        auto* t = static_cast<const TextChar*>(inst.ch);
        // The text's own matrix comes before the world transform, and the transform set here stays
        // on the painter afterwards.
        p.setTransform(t->matrix.toTransform() * w);
        for (const auto& run : t->runs)
            p.fillPath(run.path, cx.apply(run.color));
        break;
    }
    case Character::EditText:
        drawEditText(*static_cast<const EditTextChar*>(inst.ch), w, cx);
        break;
    case Character::Sprite:
    case Character::Button:
        // Children are drawn through drawList one level deeper with the composed transform and
        // colour; past limits::maxNesting they are not drawn.
        if (inst.children && nesting < limits::maxNesting)
            drawList(*inst.children, w, cx, nesting + 1);
        break;
    case Character::Font:
        break;
    }
}

} // namespace zv::swf
