/*
 * Draws the placeholder for a picture that cannot be shown: the background, and, when the area is
 * large enough, a grey-outlined sheet torn across its middle under a red cross. drawBrokenPicture
 * paints into any painter and rectangle, restoring the painter's state after; brokenPicture paints
 * the same drawing into a new pixmap of the given size.
 */
#include "platform/media/BrokenPicture.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace zv {

void drawBrokenPicture(QPainter& p, const QRect& r, const QColor& background)
{
    p.save();
    p.fillRect(r, background);
    // The sheet is 60% of the shorter side tall and 80% of that wide: a 40x30 rectangle gives side
    // 18, a sheet of 14.4 by 18. Under 4 pixels only the background is drawn.
    const double side = std::min(r.width(), r.height()) * 0.6;
    if (side >= 4) {
        const QRectF sheet(r.center().x() - side * 0.4, r.center().y() - side / 2, side * 0.8, side);
        const double lw = std::max(1.0, side / 24);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The sheet, torn across its middle.
        const double y = sheet.center().y();
        const double step = sheet.width() / 4;
        QPolygonF top{sheet.topLeft(), sheet.topRight()};
        top << QPointF(sheet.right(), y - step / 2);
        // The tear runs right to left in quarter-width steps, odd points half a step below the
        // tear line and even ones half a step above, so the edge zigzags.
        for (int i = 3; i >= 0; --i)
            top << QPointF(sheet.left() + i * step + (i % 2 ? step / 2 : 0), y + (i % 2 ? step / 2 : -step / 2));
        p.setPen(QPen(QColor(90, 90, 90), lw));
        p.setBrush(QColor(250, 250, 250));
        p.drawPolygon(top);
        QPolygonF bottom;
        // The bottom piece's edge starts a third of a step lower, leaving a visible gap between
        // the pieces.
        for (int i = 0; i <= 4; ++i)
            bottom << QPointF(sheet.left() + i * step, y + step / 3 + (i % 2 ? step / 2 : 0));
        bottom << sheet.bottomRight() << sheet.bottomLeft();
        p.drawPolygon(bottom);
        // The red cross over it.
        p.setPen(QPen(QColor(220, 0, 0), std::max(2.0, side / 10), Qt::SolidLine, Qt::RoundCap));
        const double m = side * 0.25;
        const QPointF c = sheet.center();
        p.drawLine(QPointF(c.x() - m, c.y() - m), QPointF(c.x() + m, c.y() + m));
        p.drawLine(QPointF(c.x() - m, c.y() + m), QPointF(c.x() + m, c.y() - m));
    }
    p.restore();
}

QPixmap brokenPicture(const QSize& size, const QColor& background)
{
    QPixmap pm(size);
    pm.fill(background);
    QPainter p(&pm);
    drawBrokenPicture(p, QRect(QPoint(0, 0), size), background);
    return pm;
}

} // namespace zv
