#pragma once
// The mark of the control that holds the keyboard focus: a black ring three
// pixels wide along the control's own edges. Black stands out on every face
// the program gives its buttons and options (grey, red, orange, white), and
// a big button's face leaves its edges free, so the ring shows around it.
class QWidget;

namespace zv {

inline constexpr int kFocusMarkWidth = 3;

// Paints the ring over what the widget drew, when it has the focus.
void paintFocusMark(QWidget& w);

} // namespace zv
