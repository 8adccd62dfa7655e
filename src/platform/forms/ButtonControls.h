#pragma once
// Command buttons, option buttons and check boxes.
#include "platform/forms/Control.h"

namespace zv {

// What the three share: the caption on the button.
class AbstractButtonControl : public Control {
    Q_OBJECT
protected:
    AbstractButtonControl(Form& form, const ControlSpec& designRow, QObject* owner) : Control(form, designRow, owner) {}
    void applyCaption() override;
};

// A command button (CommandButton.h): Click when pressed; a picture shows
// as its icon.
class ButtonControl : public AbstractButtonControl {
    Q_OBJECT
public:
    ButtonControl(Form& form, const ControlSpec& designRow, QObject* owner) : AbstractButtonControl(form, designRow, owner) {}

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void applyColours() override;
    void applyPicture() override;
};

// Options and check boxes: the whole box takes the BackColor; a click
// anywhere in it chooses (OptionButton.h).
class ChoiceControl : public AbstractButtonControl {
    Q_OBJECT
protected:
    ChoiceControl(Form& form, const ControlSpec& designRow, QObject* owner) : AbstractButtonControl(form, designRow, owner) {}
    void applyColours() override { applyBoxPalette(true); }
};

// An option button: Value true/false as 1/0; Click when it comes on.
class OptionControl : public ChoiceControl, public HasValue {
    Q_OBJECT
public:
    OptionControl(Form& form, const ControlSpec& designRow, QObject* owner) : ChoiceControl(form, designRow, owner) {}
    int value() const override;
    void setValue(int v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
};

// A check box: Value 0, 1 or 2 (greyed); Click on every change.
class CheckControl : public ChoiceControl, public HasValue {
    Q_OBJECT
public:
    CheckControl(Form& form, const ControlSpec& designRow, QObject* owner) : ChoiceControl(form, designRow, owner) {}
    int value() const override;
    void setValue(int v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
};

} // namespace zv
