#pragma once
// Drawing display lists with QPainter: shapes, pictures, text, masks,
// filters and blend modes (internal to the player).
#include "platform/swf/SwfDisplayList.h"

#include <QPainter>

#include <cstdint>
#include <utility>

namespace zv::swf {

// `src` with `cx` applied to every pixel, as ARGB32.
QImage transformImage(const QImage& src, const ColorTransform& cx);
// A transparent image to draw into; null when it cannot be had.
QImage transparentImage(QSize size);

// Draws display lists through one painter.
struct Painter {
    QPainter& p;
    const Movie& movie;
    QPointF filterScale{1, 1};            // device pixels per stage pixel, for filter sizes
    bool inLayer = false;                 // drawn inside a layer: alpha and erase have something to act on
    std::int64_t* effectBudget = nullptr; // pixel work left for filters and groups in this picture
    // The part of the device that shows the stage; a filter works only on
    // what lies there. Empty: the whole device.
    QRectF stage;

    // Shapes and their fills and strokes (SwfDrawShape.cpp).

    // `toDevice`: gradient square -> device pixels.
    QBrush gradientBrush(const FillStyle& f, const ColorTransform& cx, const QTransform& toDevice) const;

    const QImage* bitmap(std::uint16_t id) const;

    // `path` is in the painter's coordinates; `toPainter` maps shape twips there.
    void fillBitmap(const QPainterPath& path, const FillStyle& f, const ColorTransform& cx, const QTransform& toPainter);

    static QPen strokePen(const LineStyle& l, double width);

    // How much a linear transform stretches lengths: least and most (its
    // two singular values).
    static std::pair<double, double> stretch(const QTransform& linear);

    // A line that scales with its shape is stroked where the shape is drawn,
    // in twips, and its outline transformed with the shape: a shape stretched
    // wide gets thick sides and a thin top. Its thinnest part stays one pixel.
    static QPainterPath stretchedStroke(const QPainterPath& path, const LineStyle& l, const QTransform& linear);

    // The shape's fills flattened and its strokes turned into outlines under
    // `linear`; strokes hinted to the pixel grid depend on the position too
    // and are made when drawn.
    static std::shared_ptr<const ScaledPaths> scaledPaths(const ShapeChar& shape, const QTransform& linear);

    // `path` in device pixels, moved by the painter's transform.
    void drawFill(const FillStyle& f, const QPainterPath& path, const ColorTransform& cx, const QTransform& linear);

    // The fills of one layer tile the plane: a pixel on an edge they share is
    // covered by both in parts that add up to the whole. Each fill is drawn
    // alone and their pictures added, so the pixel gets exactly the mix of
    // the two, with nothing of what is below showing through the seam.
    void drawAdjacentFills(const ShapeLayer& layer, const std::vector<QPainterPath>& paths, const QTransform& world,
                           const ColorTransform& cx);

    void drawShape(const ShapeChar& shape, const QTransform& world, const ColorTransform& cx);

    // Objects of the display list, masks, filters and blend modes (SwfDrawList.cpp).

    // A picture stretched over `target` (twips of the character's space).
    void drawPicture(const QImage& img, const QRectF& target, const QTransform& world, const ColorTransform& cx, bool smooth);

    void drawEditText(const EditTextChar& e, const QTransform& world, const ColorTransform& cx);

    static QPainterPath coverage(const Instance& inst, const QTransform& parent, int nesting);

    void drawList(const TimelineState& ts, const QTransform& world, const ColorTransform& cx, int nesting);

    // The area an object covers on the device (strokes and a pixel of
    // smoothing included), empty when it draws nothing.
    QRectF deviceBounds(const Instance& inst, const QTransform& parent, int nesting) const;
    // The same without the smoothing: what the object's own bounds cover.
    QRectF ownBounds(const Instance& inst, const QTransform& parent, int nesting) const;

    // `parent` moved so that the object's bounds start on a whole device pixel.
    QTransform onWholePixels(const Instance& inst, const QTransform& parent, int nesting) const;

    // An opaque background over the object's own bounds, in whole device pixels.
    void drawBackground(const Instance& inst, const QTransform& parent, const ColorTransform& cx, int nesting);

    // An object with filters or a blend mode other than normal is drawn alone
    // into an image of device pixels, filtered there, then combined with what
    // is below it: the stage, or the image of the group it stands in.
    void drawPlaced(const Instance& inst, const QTransform& parent, const ColorTransform& parentCx, int nesting);

    // `ownColour` false: the object's own colour transform is left out.
    void drawInstance(const Instance& inst, const QTransform& parent, const ColorTransform& parentCx, int nesting,
                      bool ownColour = true);
};

} // namespace zv::swf
