#pragma once
// The widget of a horizontal scroll bar. It is a Tab stop, as the toolkit's
// scroll bars are: with the focus, the arrow keys move it by its small
// change, Page Up and Page Down by its large change, Home and End to its
// ends, and each move runs its Change handler as a move of the pointer does.
// The focused bar shows the focus mark (FocusMark.h).
#include <QScrollBar>

namespace zv {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
