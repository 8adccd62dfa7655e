/*
 * Finds the font size at which a measured text fits a box, either through a measuring function or
 * with a label used as the ruler. commonBox takes the smaller width and the smaller height of two
 * boxes.
 */
#include "platform/forms/FitText.h"

#include "platform/forms/Control.h"

#include <algorithm>

namespace zv {

double fitFontSize(const std::function<QSizeF(double size)>& textAt, QSizeF box, double start, FitLimits limits)
{
    const auto fits = [&](double size) {
        const QSizeF t = textAt(size);
        return t.width() <= box.width() && t.height() <= box.height();
    };
    // Clamps the start into the limits; the std::max keeps std::clamp's bounds ordered when
    // largest is below smallest. For example, start 250 becomes 200.
    double size = std::clamp(start, limits.smallest, std::max(limits.smallest, limits.largest));
    while (size - 1.0 >= limits.smallest && !fits(size))
        size -= 1.0;
    // After a shrink, size + 1 is already known not to fit, so this loop stops at once. Start 14
    // in a box that holds 12: 14 and 13 fail, 12 fits, 13 is tried again and fails, and the result
    // is 12.
    while (size + 1.0 <= limits.largest && fits(size + 1.0))
        size += 1.0;
    return size;
}

double fitFontSize(Control& measure, const QString& text, QSizeF box, double start, FitLimits limits)
{
    measure.setCaption(text);
    const double size = fitFontSize(
        [&measure](double s) {
            measure.setFontSize(s);
            return QSizeF(measure.width(), measure.height());
        },
        box, start, limits);
    // The last size tried may be larger than the one returned, so the label is set back to the
    // result.
    measure.setFontSize(size);
    return size;
}

QSizeF commonBox(QSizeF a, QSizeF b) { return {std::min(a.width(), b.width()), std::min(a.height(), b.height())}; }

} // namespace zv
