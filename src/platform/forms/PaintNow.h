#pragma once
// Painting a few controls of a window at once, now, straight into the
// window's backing store, and sending just that to the screen: one pass for
// all of them, without a paint event for each (a board's movies change
// their pictures together many times a second; going through the window's
// repaint pass for every tile costs more than the pictures themselves).
//
// Only what nothing else paints over is painted so: a part of a control that
// is shown, paints every pixel of itself (Qt::WA_OpaquePaintEvent), stands in
// a window on the screen, has no widget stacked over it, no child and no
// focus ring. Any other part is left to the window's repaint pass, as
// update(rect) would.
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace zv {

// A part of a control; one whose control is gone by the time it is painted
// is left out.
struct PaintPart {
    QPointer<QWidget> widget;
    QRect rect; // in the widget's coordinates
};

// Whether `part` can be painted now, straight into its window; `clip`
// becomes the part's rectangle in the window, within the widget's parents.
bool paintableNow(const PaintPart& part, QRect* clip = nullptr);

// Paints the parts: those that can be, now, each with `paint(widget,
// painter)` (the painter in the widget's coordinates, clipped to the part),
// window by window in one pass, and sent to the screen; the others through
// the window's repaint pass.
void paintNow(const std::vector<PaintPart>& parts, const std::function<void(QWidget&, QPainter&)>& paint);

// The region the rectangles cover, made band by band in the form a region
// keeps (rows of rectangles of one height, left to right; rows that match
// the row above taken into it), without a union for each rectangle.
QRegion regionOf(const std::vector<QRect>& rects);

// Parts painted now since the start, and parts left to the repaint pass
// (the tests' view).
int partsPaintedNow();
int partsLeftToRepaint();

} // namespace zv
