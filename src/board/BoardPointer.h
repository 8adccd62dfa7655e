#pragma once
// Holding the mouse pointer inside a board's exit confirmation while it
// waits for an answer, and letting it go again.
//
// The board asks for the confinement only through these functions, so that
// the program's shared pointer confinement can take their place in one spot.
// Until then they keep the rectangle in force and place the pointer, without
// holding it on the screen.
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace zv::board {

// Confines the pointer to `schermo` (screen pixels); the rectangle is taken
// once and does not follow the window it was read from.
void confinaPuntatore(const QRect& schermo);
// Places the pointer at a point of the screen.
void portaPuntatore(const QPoint& schermo);
// Frees the pointer: it may again reach the whole screen.
void SbloccaMouse();
// The rectangle in force, none when the pointer is free.
std::optional<QRect> puntatoreConfinato();
// The screen rectangle of a control's widget, in screen pixels.
QRect rettangoloSchermo(const QWidget* w);

} // namespace zv::board
