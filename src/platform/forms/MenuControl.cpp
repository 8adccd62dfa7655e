/*
 * Gives a menu item its QAction, either in the menu bar or in its parent item's QMenu, and keeps
 * that action's text, check state, enabled state and visibility in step with the item's fields.
 * Until buildMenu has made the action, every other method here returns early or only stores the
 * field.
 */
#include "platform/forms/MenuControl.h"

#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/Widgets.h"

#include <QMenuBar>

namespace zv {

void MenuControl::buildMenu(QWidget* menuBarWidget, Control* parentMenu, bool hasItems)
{
    container_ = parentMenu;
    // The cast gives null when the widget is no QMenuBar; an item with no parent menu is then made
    // but added nowhere.
    auto* bar = qobject_cast<QMenuBar*>(menuBarWidget);
    if (hasItems) {
        // An item with items of its own is a QMenu owned by the bar widget, and its menuAction is
        // the entry, so choosing it opens the menu and fires no Click.
        menu_ = new QMenu(caption_, menuBarWidget);
        action_ = menu_->menuAction();
    } else {
        action_ = new QAction(caption_, this);
        connect(action_, &QAction::triggered, this, [this] {
            // Click fires only while alive_ is set.
            if (alive_)
                fireFromEvent(Event::Click);
        });
    }
    auto* parentItem = qobject_cast<MenuControl*>(parentMenu);
    if (QMenu* parent = parentItem ? parentItem->subMenu() : nullptr)
        parent->addAction(action_);
    else if (bar)
        bar->addAction(action_);
    // The action is made checkable at build only when the item starts checked.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    if (!spec_.shortcutText.isEmpty())
        action_->setShortcut(QKeySequence(spec_.shortcutText));
}

void MenuControl::applyCaption()
{
    if (!action_)
        return;
    if (menu_)
        menu_->setTitle(caption_);
    action_->setText(caption_);
}

void MenuControl::enabledChanged(bool)
{
    if (action_)
        action_->setEnabled(enabled_);
}

void MenuControl::visibleChanged()
{
    if (!action_)
        return;
    action_->setVisible(visible_);
    // A FormWindow lays out its children again whenever an item is shown or hidden.
    if (auto* fw = qobject_cast<FormWindow*>(form_.window()))
        fw->layoutChildren();
}

void MenuControl::retireParts()
{
    if (action_)
        action_->setVisible(false);
    if (menu_)
        Dispatch::retire(menu_);
}

void MenuControl::setChecked(bool c)
{
    checked_ = c;
    if (action_ && alive_) {
        // The action becomes checkable the first time the item is checked, and stays checkable
        // when it is later unchecked.
        action_->setCheckable(c || action_->isCheckable());
        action_->setChecked(c);
    }
}

} // namespace zv
