/*
 * Radio button and check box widgets that take keyboard focus, accept a click anywhere in their
 * rectangle, and draw the focus mark over Qt's own painting.
 */
#include "platform/forms/OptionButton.h"

#include "platform/forms/FocusMark.h"

#include <QKeyEvent>

namespace zv {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) { setFocusPolicy(Qt::StrongFocus); }

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    // The base handler moves the focus first, so afterwards the window's focus widget is where the
    // arrow went. It is clicked only when it is another unchecked option under the same parent, so
    // an arrow that stays put or leaves the group selects nothing.
    QRadioButton::keyPressEvent(event);
    if (!arrow || !window())
        return;
    auto* to = qobject_cast<OptionButton*>(window()->focusWidget());
    if (to && to != this && to->parentWidget() == parentWidget() && !to->isChecked())
        to->click();
}

void OptionButton::paintEvent(QPaintEvent* event)
{
    QRadioButton::paintEvent(event);
    // The mark is drawn after the base paint so it lies on top.
    paintFocusMark(*this);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) { setFocusPolicy(Qt::StrongFocus); }

bool CheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CheckBox::paintEvent(QPaintEvent* event)
{
    QCheckBox::paintEvent(event);
    paintFocusMark(*this);
}

} // namespace zv
