/*
 * A timer control with no widget: createWidget builds a QTimer owned by the control and returns
 * null. Enabled, Interval and liveness decide whether the timer runs. Each tick goes through
 * fireTimer, which drops ticks that arrive while a handler is still running or while the idle test
 * holds.
 */
#include "platform/forms/TimerControl.h"

#include "platform/forms/Form.h"

namespace zv {

QWidget* TimerControl::createWidget(QWidget*)
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { fireTimer(); });
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    return nullptr;
}

void TimerControl::copyKindDesign(const Control& model) { interval_ = static_cast<const TimerControl&>(model).interval_; }

void TimerControl::enabledChanged(bool was)
{
    if (!timer_)
        return;
    if (!enabled_)
        timer_->stop();
    else if (!was && interval_ > 0)
        timer_->start(interval_);
}

void TimerControl::stopActivity()
{
    if (timer_)
        timer_->stop();
}

void TimerControl::setInterval(int ms)
{
    // The interval is stored even before the QTimer exists, and createWidget uses it.
    interval_ = std::max(0, ms);
    if (!timer_ || !alive_)
        return;
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void TimerControl::fireTimer()
{
    if (!alive_ || !enabled_ || interval_ <= 0)
        return;
    if (ticking_)
        return;
    if (idle_ && idle_())
        return;
    ticking_ = true;
    // The handler may destroy the control. ticking_ is reset only if the control still exists.
    QPointer<Control> self(this);
    fireFromEvent(Event::Timer);
    if (self)
        ticking_ = false;
}

} // namespace zv
