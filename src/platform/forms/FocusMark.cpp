#include "platform/forms/FocusMark.h"

#include <QPainter>
#include <QWidget>

namespace zv {

void paintFocusMark(QWidget& w)
{
    if (!w.hasFocus())
        return;
    const QRect r = w.rect();
    if (r.width() <= 2 * kFocusMarkWidth || r.height() <= 2 * kFocusMarkWidth)
        return;
    QPainter p(&w);
    const QColor ink(Qt::black);
    p.fillRect(QRect(r.left(), r.top(), r.width(), kFocusMarkWidth), ink);
    p.fillRect(QRect(r.left(), r.bottom() - kFocusMarkWidth + 1, r.width(), kFocusMarkWidth), ink);
    p.fillRect(QRect(r.left(), r.top(), kFocusMarkWidth, r.height()), ink);
    p.fillRect(QRect(r.right() - kFocusMarkWidth + 1, r.top(), kFocusMarkWidth, r.height()), ink);
}

} // namespace zv
