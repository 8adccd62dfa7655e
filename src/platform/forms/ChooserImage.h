#pragma once
// The widget of an image whose click chooses something (a picture to put in
// a set): unlike a plain image it takes the focus, by Tab and by a click,
// and acts on Enter (at the press) and Space (at the release, as a button
// does) as on a click. The focused one shows the focus mark (FocusMark.h).
#include "platform/forms/Widgets.h"

namespace zv {

class ChooserImage : public PaintedBox {
    Q_OBJECT
public:
    explicit ChooserImage(QWidget* parent);

signals:
    // Enter or Space: the image is chosen as by a click.
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool spacePressed_ = false;
};

} // namespace zv
