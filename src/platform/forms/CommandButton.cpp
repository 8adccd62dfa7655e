/*
 * Turns Return or keypad Enter into one click per press, ignoring auto-repeat, and draws the focus
 * mark after Qt has painted the button.
 */
#include "platform/forms/CommandButton.h"

#include "platform/forms/FocusMark.h"

#include <QKeyEvent>

namespace zv {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat() && isEnabled())
            click();
        // The key is consumed even when disabled or repeating, so no parent sees it.
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    paintFocusMark(*this);
}

} // namespace zv
