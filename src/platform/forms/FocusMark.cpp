#include "platform/forms/FocusMark.h"

#include "platform/forms/Widgets.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace zv {

void drawFocusRing(QPainter& p, const QRect& r)
{
    if (r.width() <= 2 * kFocusMarkWidth || r.height() <= 2 * kFocusMarkWidth)
        return;
    const QColor ink(Qt::black);
    p.fillRect(QRect(r.left(), r.top(), r.width(), kFocusMarkWidth), ink);
    p.fillRect(QRect(r.left(), r.bottom() - kFocusMarkWidth + 1, r.width(), kFocusMarkWidth), ink);
    p.fillRect(QRect(r.left(), r.top(), kFocusMarkWidth, r.height()), ink);
    p.fillRect(QRect(r.right() - kFocusMarkWidth + 1, r.top(), kFocusMarkWidth, r.height()), ink);
}

void paintFocusMark(QWidget& w)
{
    if (!w.hasFocus())
        return;
    QPainter p(&w);
    drawFocusRing(p, w.rect());
}

namespace {

// The control (its widget) that the focused widget belongs to: itself, or
// the nearest container that is a control's widget (a drop-down's text
// field belongs to the drop-down). None outside the program's windows.
QWidget* controlWidgetOf(QWidget* w)
{
    if (!w || !qobject_cast<FormWindow*>(w->window()))
        return nullptr;
    for (QWidget* at = w; at && !at->isWindow(); at = at->parentWidget())
        if (at->property("zvControl").isValid())
            return at;
    return nullptr;
}

// Draws the ring over the focused control after each of its paintings and
// of the paintings of its inner parts, which lie over its edges.
class FocusRing : public QObject {
public:
    explicit FocusRing(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

    bool paintsOver(const QWidget& w) const
    {
        return std::any_of(painted_.begin(), painted_.end(), [&w](const QPointer<QWidget>& p) { return p == &w; });
    }

private:
    void follow(QWidget* now)
    {
        QWidget* target = controlWidgetOf(now);
        if (target == target_)
            return;
        leave();
        target_ = target;
        if (!target)
            return;
        painted_.emplace_back(target);
        for (QWidget* part : target->findChildren<QWidget*>())
            if (!part->isWindow())
                painted_.emplace_back(part);
        for (const QPointer<QWidget>& w : painted_) {
            w->installEventFilter(this);
            w->update();
        }
    }

    void leave()
    {
        for (const QPointer<QWidget>& w : painted_)
            if (w) {
                w->removeEventFilter(this);
                w->update();
            }
        painted_.clear();
        target_ = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painting_ || !target_)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // The widget paints itself first (through every other filter: a
        // list's inside is painted by the list); the ring goes over it.
        painting_ = true;
        QCoreApplication::sendEvent(w, event);
        painting_ = false;
        QPainter p(w);
        drawFocusRing(p, QRect(w->mapFrom(target_.data(), QPoint(0, 0)), target_->size()));
        return true;
    }

    QPointer<QWidget> target_;
    std::vector<QPointer<QWidget>> painted_;
    bool painting_ = false;
};

QPointer<FocusRing> ring;

} // namespace

void followFocusWithRing()
{
    if (!ring && qApp)
        ring = new FocusRing(qApp);
}

bool focusRingPaintsOver(const QWidget& w) { return ring && ring->paintsOver(w); }

} // namespace zv
