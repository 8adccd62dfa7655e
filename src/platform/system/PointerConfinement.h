#pragma once
// Holding the mouse pointer inside a rectangle of the screen, as the exit
// confirmations and the names dialog do while they wait for an answer.
//
// On X11 the rectangle is an invisible input-only window of our own, kept at
// the bottom of the stacking order, and the pointer is grabbed with that
// window as its confinement: the X server itself keeps the pointer inside
// until the grab is released. The pointer keeps the look of the control
// under it meanwhile. Elsewhere (the offscreen platform of the tests,
// Wayland) only the bookkeeping happens. A confinement still in force when
// the program ends is released, and the X server drops it anyway when the
// connection closes.
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace zv {

class PointerConfinement {
public:
    // Confines the pointer to `screenRect` (screen pixels), replacing any
    // confinement in force. The rectangle is taken once: it does not follow
    // the window it was read from.
    static void confineTo(const QRect& screenRect);
    // Lets the pointer reach the whole screen again.
    static void release();
    // Places the pointer at a point of the screen; under a confinement the
    // system keeps it inside, at the nearest point.
    static void moveTo(const QPoint& screenPoint);
    // The rectangle in force, none when the pointer is free.
    static std::optional<QRect> current();

    // The screen rectangle of a widget in screen pixels: a window's outer
    // frame (border and title included), a control's own area.
    static QRect screenRectOf(const QWidget* widget);
};

// Frees the pointer: it may again reach the whole screen. Shared by the menu,
// the names dialog and the boards.
void SbloccaMouse();

} // namespace zv
