#pragma once
// The mark of a picture or movie that cannot be loaded: a torn sheet with a
// red cross on the given background, so that such a tile is plainly neither
// a picture nor a covered tile.
#include <QColor>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace zv {

void drawBrokenPicture(QPainter& p, const QRect& r, const QColor& background);
QPixmap brokenPicture(const QSize& size, const QColor& background);

} // namespace zv
