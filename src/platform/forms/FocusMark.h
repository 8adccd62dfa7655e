#pragma once
// The mark of the control that holds the keyboard focus: a black ring three
// pixels wide along the control's own edges. Black stands out on every face
// the program gives its buttons and options (grey, red, orange, white), and
// a big button's face leaves its edges free, so the ring shows around it.
class QPainter;
class QRect;
class QWidget;

namespace zv {

inline constexpr int kFocusMarkWidth = 3;

// Paints the ring over what the widget drew, when it has the focus.
void paintFocusMark(QWidget& w);

// The ring along the edges of `r` (nothing when r is too small to hold it).
void drawFocusRing(QPainter& p, const QRect& r);

// From the first window on: whatever control of a window holds the focus
// (a tab strip, a list, a text box, a picture box as well as a button) shows
// the ring over everything it draws, its own parts (a list's inside, its
// scroll bars) included. Called by every window; the first call installs it.
void followFocusWithRing();

// Whether the ring is painted over `w` now (w is the focused control or one
// of its parts): such a widget is painted only through its own paint events.
bool focusRingPaintsOver(const QWidget& w);

} // namespace zv
