/*
 * Holds the keyboard for one panel of choices. attach reuses the ChoiceKeys that is a direct child
 * of the panel's widget, or makes one, so repeated calls replace the choices instead of stacking
 * filters. The filter sits on each choice's widget. While the panel is visible, arrows and Tab
 * move the focus round the choices, and Escape clicks the cancel choice.
 */
#include "platform/forms/ChoiceKeys.h"

#include "platform/forms/Control.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace zv {

ChoiceKeys::ChoiceKeys(QWidget* panel) : QObject(panel), panel_(panel) {}

void ChoiceKeys::attach(Control& panel, const std::vector<Control*>& choices, Control& cancel)
{
    QWidget* p = panel.widget();
    if (!p)
        return;
    // Only a direct child is looked for, so a ChoiceKeys of a nested panel is never reused for
    // this one.
    auto* keys = p->findChild<ChoiceKeys*>(QString(), Qt::FindDirectChildrenOnly);
    if (!keys)
        keys = new ChoiceKeys(p);
    // Old filters are removed first, so a choice dropped from the new list stops reacting.
    for (const QPointer<QWidget>& w : keys->choices_)
        if (w)
            w->removeEventFilter(keys);
    keys->choices_.clear();
    for (Control* c : choices)
        if (c && c->widget()) {
            keys->choices_.emplace_back(c->widget());
            c->widget()->installEventFilter(keys);
        }
    keys->cancel_ = cancel.widget();
}

bool ChoiceKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Anything but a key press, or any key while the panel is hidden or gone, passes through.
    if (event->type() != QEvent::KeyPress || !panel_ || !panel_->isVisible())
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* ke = static_cast<QKeyEvent*>(event);
    // Shift and keypad are masked out, so Shift+Tab and keypad arrows still count, while Ctrl, Alt
    // and Meta pass through.
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (!w || mods != Qt::NoModifier)
        return false;
    switch (ke->key()) {
    case Qt::Key_Tab:
        step(w, !(ke->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        step(w, false);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step(w, true);
        return true;
    case Qt::Key_Escape:
        // A held Escape clicks only once, and a disabled or missing cancel does nothing, but the
        // key is still consumed.
        if (!ke->isAutoRepeat())
            if (auto* b = qobject_cast<QAbstractButton*>(cancel_.data()); b && b->isEnabled())
                b->click();
        return true;
    default:
        return false;
    }
}

// The focus to the next (or previous) shown, enabled choice after `from`.
void ChoiceKeys::step(QWidget* from, bool forward)
{
    const auto n = static_cast<std::ptrdiff_t>(choices_.size());
    const auto at = std::find(choices_.begin(), choices_.end(), from) - choices_.begin();
    // A widget that is not among the choices moves nothing.
    if (at >= n)
        return;
    for (std::ptrdiff_t k = 1; k < n; ++k) {
        // Wraps in both directions: with n=3, at=0 and backward k=1, (-1 % 3 + 3) % 3 = 2, the
        // last choice. Since k stops before n, the start is never picked, and with no other
        // visible, enabled choice the focus stays.
        const std::ptrdiff_t i = ((at + (forward ? k : -k)) % n + n) % n;
        QWidget* to = choices_[static_cast<size_t>(i)];
        if (to && to->isVisible() && to->isEnabled()) {
            to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace zv
