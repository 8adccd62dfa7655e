/*
 * Gives scroll bars and progress bars a Min, Max and Value that are kept in fields and also in the
 * Qt widget once it exists. createWidget seeds the widget from the design values and the fields.
 * Setters store the field first and push it to the widget only when there is one, so a bound set
 * earlier is used when the widget is built. When code moves a scroll bar, the widget is changed
 * while Quiet raises suppress_, and then Change is fired once by fire. Moves by the user reach
 * Change and Scroll through the connections in wireSignals.
 */
#include "platform/forms/RangeControls.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScrollBar.h"

#include <QProgressBar>

#include <algorithm>

namespace zv {

void RangeControl::copyKindDesign(const Control& model)
{
    // The model must be a RangeControl, because the cast is not checked.
    const auto& m = static_cast<const RangeControl&>(model);
    min_ = m.min_;
    max_ = m.max_;
}

// ---- scroll bars ------------------------------------------------------------

QWidget* ScrollControl::createWidget(QWidget* parent)
{
    auto* s = new ScrollBar(parent);
    // With tracking off, valueChanged comes only when the thumb is released. A drag therefore
    // gives Scroll while the thumb moves and one Change at the end.
    s->setTracking(false);
    s->setRange(min_, max_);
    s->setSingleStep(smallChange_);
    s->setPageStep(largeChange_);
    s->setValue(spec_.valueInt);
    return s;
}

void ScrollControl::wireSignals()
{
    auto* s = widgetAs<ScrollBar>();
    connect(s, &QScrollBar::valueChanged, this, [this] { fireFromWidget(Event::Change); });
    connect(s, &QScrollBar::sliderMoved, this, [this] { fireFromWidget(Event::Scroll); });
}

void ScrollControl::copyKindDesign(const Control& model)
{
    RangeControl::copyKindDesign(model);
    const auto& m = static_cast<const ScrollControl&>(model);
    smallChange_ = m.smallChange_;
    largeChange_ = m.largeChange_;
}

// A scroll bar that is not live reports 0, not its design value.
int ScrollControl::value() const { return live() ? widgetAs<ScrollBar>()->value() : 0; }

void ScrollControl::setValue(int v)
{
    if (!live())
        return;
    auto* s = widgetAs<ScrollBar>();
    // The bounds are ordered first because Min may be above Max, and std::clamp needs low <= high.
    // For example, with min_ 10 and max_ 0, a value of 15 gives 10.
    const int clamped = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // Setting the value the bar already shows runs no Change.
    if (clamped == s->value())
        return;
    {
        Quiet q(suppress_);
        s->setValue(clamped);
    }
    fire(Event::Change);
}

// A new bound that leaves the value outside the range moves the value to
// the nearest bound, and that change runs the change handler.
void ScrollControl::setBound(bool minimum, int v)
{
    (minimum ? min_ : max_) = v;
    if (!widget_)
        return;
    auto* s = widgetAs<ScrollBar>();
    // QScrollBar pulls the value inside a narrowed range by itself. For example, with value 50 and
    // a new Max of 40, the value becomes 40, so the before and after comparison runs Change.
    const int before = s->value();
    {
        Quiet q(suppress_);
        if (minimum)
            s->setMinimum(v);
        else
            s->setMaximum(v);
    }
    if (s->value() != before)
        fire(Event::Change);
}

void ScrollControl::setMin(int v) { setBound(true, v); }
void ScrollControl::setMax(int v) { setBound(false, v); }

void ScrollControl::setSmallChange(int v)
{
    smallChange_ = v;
    if (widget_)
        widgetAs<ScrollBar>()->setSingleStep(v);
}

void ScrollControl::setLargeChange(int v)
{
    largeChange_ = v;
    if (widget_)
        widgetAs<ScrollBar>()->setPageStep(v);
}

// ---- progress bars ----------------------------------------------------------

QWidget* ProgressControl::createWidget(QWidget* parent)
{
    auto* p = new QProgressBar(parent);
    p->setTextVisible(false);
    p->setRange(min_, max_);
    p->setValue(spec_.valueInt);
    return p;
}

// Without a live widget this returns the last value stored by setValue.
int ProgressControl::value() const { return live() ? widgetAs<QProgressBar>()->value() : progress_; }

void ProgressControl::setValue(int v)
{
    if (!live())
        return;
    progress_ = std::clamp(v, min_, max_);
    widgetAs<QProgressBar>()->setValue(progress_);
}

void ProgressControl::setMin(int v)
{
    min_ = v;
    if (widget_)
        widgetAs<QProgressBar>()->setMinimum(v);
}

void ProgressControl::setMax(int v)
{
    max_ = v;
    if (widget_)
        widgetAs<QProgressBar>()->setMaximum(v);
}

} // namespace zv
