#pragma once
// Controls with a value in a range: scroll bars and progress bars.
#include "platform/forms/Control.h"

namespace zv {

// Min and Max of the range, and the Value within it.
class RangeControl : public Control, public HasValue {
    Q_OBJECT
public:
    int min() const { return min_; }
    int max() const { return max_; }
    virtual void setMin(int v) = 0;
    virtual void setMax(int v) = 0;

protected:
    RangeControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : Control(form, designRow, owner), min_(designRow.minValue), max_(designRow.maxValue)
    {
    }
    void copyKindDesign(const Control& model) override;

    int min_, max_;
};

// A horizontal scroll bar (ScrollBar.h): Change when its value changes,
// Scroll while the thumb is dragged. A new Min or Max that moves the value
// to the bound runs Change too.
class ScrollControl : public RangeControl {
    Q_OBJECT
public:
    ScrollControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : RangeControl(form, designRow, owner), smallChange_(designRow.smallStep), largeChange_(designRow.largeStep)
    {
    }
    int value() const override;
    void setValue(int v) override;
    void setMin(int v) override;
    void setMax(int v) override;
    int smallChange() const { return smallChange_; }
    int largeChange() const { return largeChange_; }
    void setSmallChange(int v);
    void setLargeChange(int v);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void wireSignals() override;
    void copyKindDesign(const Control& model) override;

private:
    void setBound(bool minimum, int v);
    int smallChange_, largeChange_;
};

// A progress bar: its Value, kept within the range, without a handler.
class ProgressControl : public RangeControl {
    Q_OBJECT
public:
    ProgressControl(Form& form, const ControlSpec& designRow, QObject* owner) : RangeControl(form, designRow, owner) {}
    int value() const override;
    void setValue(int v) override;
    void setMin(int v) override;
    void setMax(int v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    int progress_ = 0;
};

} // namespace zv
