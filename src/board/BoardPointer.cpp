/*
 * Keeps one program-wide confinement rectangle in a function-local static. confinaPuntatore sets
 * it, SbloccaMouse clears it and puntatoreConfinato reads it. portaPuntatore clamps each placement
 * into it before moving the cursor.
 */
#include "board/BoardPointer.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

namespace zv::board {

namespace {
std::optional<QRect>& inVigore()
{
    static std::optional<QRect> r;
    return r;
}
} // namespace

void confinaPuntatore(const QRect& schermo) { inVigore() = schermo; }

void portaPuntatore(const QPoint& schermo)
{
    QPoint p = schermo;
    // Under a confinement the pointer lands on the nearest point inside it.
    if (const std::optional<QRect>& r = inVigore(); r && r->isValid()) {
        // QRect::right() is left + width - 1, so with left 100 and width 200 an x of 350 becomes
        // 299, still inside.
        p.setX(std::clamp(p.x(), r->left(), r->right()));
        p.setY(std::clamp(p.y(), r->top(), r->bottom()));
    }
    QCursor::setPos(p);
}

void SbloccaMouse() { inVigore().reset(); }

std::optional<QRect> puntatoreConfinato() { return inVigore(); }

QRect rettangoloSchermo(const QWidget* w)
{
    if (!w)
        return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace zv::board
