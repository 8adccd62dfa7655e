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
    // Confines the pointer to where `widget` is drawn (screenRectOf),
    // replacing any confinement in force. The rectangle is asked of the
    // window system again while the confinement lasts, so that it follows
    // the window when the window manager places or frames it after it is
    // mapped, or moves it.
    static void confineTo(const QWidget* widget);
    // Lets the pointer reach the whole screen again.
    static void release();
    // Lets the pointer go when it is held inside `window` (the window itself
    // or a control of it), inside a widget that is gone, or inside a bare
    // rectangle, as a window does when it closes; the hold of another window
    // that is still open stays.
    static void releaseWithin(const QWidget* window);
    // Places the pointer at a point of the screen; under a confinement the
    // system keeps it inside, at the nearest point.
    static void moveTo(const QPoint& screenPoint);
    // The rectangle in force, none when the pointer is free.
    static std::optional<QRect> current();

    // The screen rectangle of a widget in screen pixels: a window's outer
    // frame (border and title included), a control's own area. On X11 it is
    // where the X server has the window (its client area translated to the
    // root, grown by the frame the window manager announces), which is where
    // it is drawn; Qt's own idea of the window's place can lag behind a
    // window manager that frames or places the window without telling it.
    static QRect screenRectOf(const QWidget* widget);
    // How far from Qt's idea of its place (mapToGlobal) a window is drawn,
    // in Qt's (device-independent) pixels; zero where they agree or where
    // the window system cannot tell.
    static QPoint drawnOffset(const QWidget* window);
};

// Frees the pointer: it may again reach the whole screen. Shared by the menu,
// the names dialog and the boards.
void SbloccaMouse();

} // namespace zv
