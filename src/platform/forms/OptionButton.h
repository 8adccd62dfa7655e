#pragma once
// The widgets of an option button and of a check box. The whole rectangle
// of the control takes the click, not only the round mark or the box and
// the caption's text: a window that colours the control under the pointer
// (the menu's options) shows exactly where a click acts. The focused one
// shows the focus mark (FocusMark.h). The arrow keys move the focus to the
// next option of the group and select it, as the toolkit's options do.
#include <QCheckBox>
#include <QRadioButton>

namespace zv {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent);

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
