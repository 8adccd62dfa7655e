#pragma once
// Fitting a text to a control by its font size, the one rule of every
// window: the text, as measured, is neither wider nor taller than the box it
// is drawn in, on any screen shape. A text grows while the next size still
// fits and shrinks while it does not, in whole points.
#include <QSizeF>

#include <functional>

namespace zv {

class Control;

struct FitLimits {
    double smallest = 1;  // never below (a text that never fits stops here)
    double largest = 200; // never above (a text that never grows, an empty one, stops here)
};

// The largest size, in whole-point steps from `start`, at which the text
// measured by `textAt(size)` fits `box` in both width and height: from
// `start` it steps down while the text does not fit, else up while the next
// size fits, within the limits.
double fitFontSize(const std::function<QSizeF(double size)>& textAt, QSizeF box, double start, FitLimits limits = {});

// The same with a measuring label (a label that sizes itself to its
// caption): it takes `text` and each size tried, and is left at the size
// returned. Sizes in the window's units.
double fitFontSize(Control& measure, const QString& text, QSizeF box, double start, FitLimits limits = {});

// The smaller of the two boxes' widths and of their heights: one size for
// two texts that must each fit either box.
QSizeF commonBox(QSizeF a, QSizeF b);

} // namespace zv
