#pragma once
// Menu items: an entry of the menu bar or of a menu (a QAction), a menu of
// its own when other items name it as their container.
#include "platform/forms/Control.h"

#include <QAction>
#include <QMenu>

namespace zv {

class MenuControl : public Control {
    Q_OBJECT
public:
    MenuControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : Control(form, designRow, owner), checked_(designRow.checkedFlag)
    {
    }
    bool checked() const { return checked_; }
    void setChecked(bool c);
    // The item's entry, and its menu when other items name it as their
    // container (nullptr before the window builds it).
    QAction* action() const { return action_; }
    QMenu* subMenu() const { return menu_; }
    // Puts the item in the menu bar, or in its parent's menu; an item with
    // items of its own (hasItems) gets a menu.
    void buildMenu(QWidget* menuBar, Control* parentMenu, bool hasItems);

protected:
    QWidget* createWidget(QWidget*) override { return nullptr; }
    void applyCaption() override;
    void enabledChanged(bool was) override;
    void visibleChanged() override;
    void retireParts() override;
    // A loaded item starts unchecked.
    void copyKindDesign(const Control&) override { checked_ = false; }

private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    bool checked_;
};

} // namespace zv
