#pragma once
// Command buttons, option buttons and check boxes.
#include "platform/forms/Control.h"

namespace zv {

// A command button (CommandButton.h): Click when pressed; a picture shows
// as its icon.
class ButtonControl : public Control {
    Q_OBJECT
public:
    ButtonControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override;
    void applyCaption() override;
    void applyPicture() override;
};

// An option button (OptionButton.h): Value true/false as 1/0; Click when it
// comes on.
class OptionControl : public Control {
    Q_OBJECT
public:
    OptionControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    int value() const override;
    void setValue(int v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override { applyBoxPalette(true); }
    void applyCaption() override;
};

// A check box: Value 0, 1 or 2 (greyed); Click on every change.
class CheckControl : public Control {
    Q_OBJECT
public:
    CheckControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    int value() const override;
    void setValue(int v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override { applyBoxPalette(true); }
    void applyCaption() override;
};

} // namespace zv
