#pragma once
// Bitmap filters and blend modes, worked on premultiplied ARGB32 images in
// device pixels.
#include "platform/swf/SwfTypes.h"

#include <QImage>
#include <QMargins>
#include <QPointF>

namespace zv::swf {

// How far the filters of a list reach beyond the object's picture, in device
// pixels on each side. `scale`: device pixels per stage pixel, across and down.
QMargins filterMargins(const FilterList& filters, QPointF scale);

// Runs the filters in list order, each on the output of the one before, on
// an ARGB32 premultiplied image holding the object with room around it as
// filterMargins gives.
void applyFilters(QImage& image, const FilterList& filters, QPointF scale);

// The box blur of every shadow, glow and bevel: `passes` times across with a
// window of `width` pixels and down with `height`; a window of 1 or less
// leaves that direction alone. Pixels outside count as transparent.
void boxBlur(QImage& image, double width, double height, int passes);

// Combines `group` (an object drawn alone) with `backdrop`, both premultiplied
// ARGB32, pixel (x, y) of the group on pixel (x, y) + `offset` of the backdrop.
// Every mode but normal, layer, alpha and erase: those are plain compositions.
void blendOnto(QImage& backdrop, const QImage& group, QPoint offset, BlendMode mode);

} // namespace zv::swf
