#pragma once
// Menu items: an entry of the menu bar or of a menu (a QAction), a menu of
// its own when other items name it as their container.
#include "platform/forms/Control.h"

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
    QAction* action() const override { return action_; }
    QMenu* subMenu() const override { return menu_; }
    void buildMenu(QWidget* menuBar, Control* parentMenu, bool hasItems) override;

protected:
    QWidget* createWidget(QWidget*) override { return nullptr; }
    void applyCaption() override;
    void enabledChanged(bool was) override;
    // A loaded item starts unchecked.
    void copyKindDesign(const Control&) override { checked_ = false; }

private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    bool checked_;
};

} // namespace zv
