#pragma once
// The widget of a command button. Space presses it (on the release, as Qt
// buttons do) and so does Enter, the Return key or the keypad's, when the
// button has the focus; a held Enter presses it once. The focused button
// shows the focus mark (FocusMark.h).
#include <QPushButton>

namespace zv {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
