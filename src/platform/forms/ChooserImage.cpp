/*
 * Makes an image act like a button from the keyboard: Enter emits activated on the press, and
 * Space emits it on the release. spacePressed_ links a Space release to a Space press seen here,
 * and losing the focus clears it. The focus mark is painted over the box.
 */
#include "platform/forms/ChooserImage.h"

#include "platform/forms/FocusMark.h"

#include <QKeyEvent>

namespace zv {

ChooserImage::ChooserImage(QWidget* parent) : PaintedBox(PaintedBox::Role::Image, parent) { setFocusPolicy(Qt::StrongFocus); }

void ChooserImage::keyPressEvent(QKeyEvent* event)
{
    // Ctrl and Alt take the key out of this handling, but Shift does not.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (!event->isAutoRepeat())
            emit activated();
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat())
            spacePressed_ = true;
        event->accept();
        return;
    }
    PaintedBox::keyPressEvent(event);
}

void ChooserImage::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const bool was = spacePressed_;
        spacePressed_ = false;
        event->accept();
        if (was)
            emit activated();
        return;
    }
    PaintedBox::keyReleaseEvent(event);
}

void ChooserImage::focusOutEvent(QFocusEvent* event)
{
    spacePressed_ = false;
    // The repaint removes the focus mark.
    update();
    PaintedBox::focusOutEvent(event);
}

void ChooserImage::paintEvent(QPaintEvent* event)
{
    PaintedBox::paintEvent(event);
    paintFocusMark(*this);
}

} // namespace zv
