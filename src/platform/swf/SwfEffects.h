#pragma once
// Bitmap filters and blend modes, worked on premultiplied ARGB32 images in
// device pixels.
#include "platform/swf/SwfTypes.h"

#include <QImage>
#include <QMargins>
#include <QPointF>

namespace zv::swf {

// How far the filters of a list reach beyond the object's picture, in device
// pixels on each side, at most `largest` (what lies farther is off the
// picture). `scale`: device pixels per stage pixel, across and down.
QMargins filterMargins(const FilterList& filters, QPointF scale, int largest = 8191);

// Whether some filter of the list that acts leaves the object itself out of
// the picture (knockout, or the effect alone shown).
bool hidesObject(const FilterList& filters);

// Runs the filters in list order, each on the output of the one before, on
// an ARGB32 premultiplied image holding the object with room around it as
// filterMargins gives.
void applyFilters(QImage& image, const FilterList& filters, QPointF scale);

// Combines `group` (an object drawn alone) with `backdrop`, both premultiplied
// ARGB32, pixel (x, y) of the group on pixel (x, y) + `offset` of the backdrop.
// Every mode but normal, layer, alpha and erase: those are plain compositions.
void blendOnto(QImage& backdrop, const QImage& group, QPoint offset, BlendMode mode);

} // namespace zv::swf
