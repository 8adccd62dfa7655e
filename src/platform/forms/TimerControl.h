#pragma once
// Timers: a Timer handler every Interval milliseconds while enabled.
#include "platform/forms/Control.h"

#include <QPointer>
#include <QTimer>

namespace zv {

// A tick whose handler is still running (it waits in a nested event loop,
// a modal window or AttendiSecondi) is not re-entered: the ticks that come
// meanwhile run nothing.
class TimerControl : public Control {
    Q_OBJECT
public:
    TimerControl(Form& form, const ControlSpec& designRow, QObject* owner)
        : Control(form, designRow, owner), interval_(designRow.intervalMs)
    {
    }
    int interval() const { return interval_; }
    void setInterval(int ms);
    // While `idle` holds, a tick has nothing to do and runs no handler at
    // all: no lookup, no dispatch (a focus timer that finds the focus where
    // it belongs). The test runs on every tick, so it must be cheap.
    void setTimerIdleWhile(std::function<bool()> idle) { idle_ = std::move(idle); }
    // A tick of the timer, as its QTimer gives it.
    void fireTimer();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void enabledChanged(bool was) override;
    void stopActivity() override;
    void copyKindDesign(const Control& model) override;

private:
    QPointer<QTimer> timer_;
    int interval_;
    std::function<bool()> idle_;
    bool ticking_ = false; // a tick's handler runs
};

} // namespace zv
