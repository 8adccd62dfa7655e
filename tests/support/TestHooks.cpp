/*
 * Drives forms controls as a user would, by sending synthesized mouse and key events through
 * QApplication::sendEvent, each with a timestamp from one rising counter. click and doubleClick
 * choose the point from the widget's kind (list entry, combo entry, tab, or centre), and the key
 * helpers aim at the control or at the window's focus widget. QPointer guards stop the second half
 * of a press and release when the first half's handler destroyed the widget. tick fires an enabled
 * timer directly, and whenModal polls until a window is up and modal before running its body.
 */
#include "support/TestHooks.h"

#include "platform/forms/MenuControl.h"
#include "platform/forms/TimerControl.h"
#include "platform/forms/Units.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

namespace zv::test {

namespace {

quint64 nextStamp()
{
    // One counter for mouse and key events alike, so stamps rise strictly from 1001 in the order
    // the events are sent.
    static quint64 stamp = 1000;
    return ++stamp;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position comes from the widget's own mapping, so handlers that read global
    // coordinates agree with the local point.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    e.setTimestamp(nextStamp());
    QApplication::sendEvent(w, &e);
}

void sendKey(QWidget* w, QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(type, key, mods, text);
    e.setTimestamp(nextStamp());
    QApplication::sendEvent(w, &e);
}

} // namespace

namespace {

void pressAndRelease(QWidget* w, QPoint at)
{
    QPointer<QWidget> guard(w);
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The press handler may close or delete the widget; the release is sent only when it still
    // exists.
    if (guard)
        sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Where entry `item` of a list stands in its viewport, scrolled into view
// as a user would scroll to it.
QPoint entryPoint(QListWidget* l, int item)
{
    // Scrolling first keeps the entry's rect inside the viewport, where a click can reach it.
    l->scrollToItem(l->item(item));
    return l->visualItemRect(l->item(item)).center();
}

} // namespace

void click(Control& c, int item)
{
    if (!c.alive())
        return;
    // A menu item gets its action triggered rather than a mouse event.
    if (auto* item = qobject_cast<MenuControl*>(&c)) {
        // A menu shows a disabled item greyed, and nothing can choose it.
        if (item->action() && item->action()->isEnabled())
            item->action()->trigger();
        return;
    }
    QWidget* w = c.widget();
    if (!w)
        return;
    // A negative item, or a widget of none of the three kinds below, gets a plain click at its
    // centre.
    if (item >= 0) {
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            // An item beyond the list's last entry sends nothing.
            if (item < l->count())
                pressAndRelease(l->viewport(), entryPoint(l, item));
            return;
        }
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // The click opens the list; the entry is then chosen in it.
            pressAndRelease(cb, cb->rect().center());
            QAbstractItemView* view = cb->view();
            if (item < cb->count() && view && view->isVisible()) {
                view->setCurrentIndex(cb->model()->index(item, cb->modelColumn(), cb->rootModelIndex()));
                sendKey(view, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
            }
            // Closes the list when no entry was chosen, for example when the item is out of range,
            // so no popup stays open.
            if (view && view->isVisible())
                cb->hidePopup();
            return;
        }
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            // Tabs are counted from 1: item 1 clicks tab index 0.
            if (item >= 1 && item <= t->count())
                pressAndRelease(t, t->tabRect(item - 1).center());
            return;
        }
    }
    pressAndRelease(w, w->rect().center());
}

void doubleClick(Control& c, int item)
{
    QWidget* w = c.widget();
    if (!c.alive() || !w)
        return;
    // A list gets the sequence the system sends: press, release, double-click, release, all on its
    // viewport.
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (item < 0 || item >= l->count())
            return;
        const QPoint at = entryPoint(l, item);
        QPointer<QWidget> vp(l->viewport());
        pressAndRelease(vp, at);
        if (vp)
            sendMouse(vp, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        if (vp)
            sendMouse(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        return;
    }
    QPointer<QWidget> guard(w);
    click(c);
    // Both checks are needed: click's handlers may delete the widget or end the control.
    if (guard && c.alive())
        sendMouse(w, QEvent::MouseButtonDblClick, w->rect().center(), Qt::LeftButton, Qt::LeftButton);
    if (guard && c.alive())
        sendMouse(w, QEvent::MouseButtonRelease, w->rect().center(), Qt::LeftButton, Qt::NoButton);
}

void mouseMove(Control& c, double x, double y)
{
    if (!c.alive() || !c.widget())
        return;
    // Coordinates come in twips and are truncated to pixels; with 15 twips per pixel, 1500 becomes
    // 100.
    const double tpp = twipsPerPixel();
    sendMouse(c.widget(), QEvent::MouseMove, QPoint(int(x / tpp), int(y / tpp)), Qt::NoButton, Qt::NoButton);
}

static void pressOn(QWidget* w, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    QPointer<QWidget> guard(w);
    sendKey(w, QEvent::KeyPress, qtKey, text, mods);
    if (guard)
        sendKey(w, QEvent::KeyRelease, qtKey, text, mods);
}

void pressKey(Control& c, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    if (!c.alive() || !c.widget())
        return;
    // The control takes the focus first, as it would from the user's click.
    c.setFocus();
    pressOn(c.widget(), qtKey, text, mods);
}

void pressKey(Form& f, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    QWidget* w = f.window();
    if (!w)
        return;
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    pressOn(target, qtKey, text, mods);
}

namespace {
QWidget* keyTarget(Form& f)
{
    QWidget* w = f.window();
    if (!w)
        return nullptr;
    return w->focusWidget() ? w->focusWidget() : w;
}
} // namespace

// Only the press is sent, so the key stays held until releaseKey.
void holdKey(Form& f, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    if (QWidget* w = keyTarget(f))
        sendKey(w, QEvent::KeyPress, qtKey, text, mods);
}

void releaseKey(Form& f, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    if (QWidget* w = keyTarget(f))
        sendKey(w, QEvent::KeyRelease, qtKey, text, mods);
}

void typeText(Control& c, const QString& text)
{
    for (const QChar ch : text) {
        // Letters A to Z map onto Qt::Key_A onward ('b' gives Key_B); any other character,
        // including letters past Z, uses its own code point.
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        pressKey(c, ch.isLetter() && ch.toUpper().unicode() <= 'Z' ? key : ch.unicode(), QString(ch));
    }
}

bool tick(Control& control)
{
    auto* timer = dynamic_cast<TimerControl*>(&control);
    // Nothing fires for a control that is not a timer, or for a dead or disabled timer, or one
    // with an interval of 0 or less.
    if (!timer || !timer->alive() || !timer->enabled() || timer->interval() <= 0)
        return false;
    timer->fireTimer();
    return true;
}

void closeWindow(Form& f)
{
    if (QWidget* w = f.window())
        w->close();
}

void whenModal(Form& modal, std::function<void()> body)
{
    // Loading a window may handle pending events (translating it does), so
    // the first turn of the event loop can come before the window is up:
    // keep looking until it is shown as a modal window.
    auto* poll = new QTimer;
    // An interval of 0 checks once on each turn of the event loop.
    poll->setInterval(0);
    // The window is captured by reference and must outlive the polling.
    QObject::connect(poll, &QTimer::timeout, [poll, &modal, body = std::move(body)] {
        if (!modal.isShown() || !modal.isModal())
            return;
        // The timer is stopped and queued for deletion before the body runs, so the body runs once
        // even when it turns the event loop itself.
        poll->stop();
        poll->deleteLater();
        body();
    });
    poll->start();
}

} // namespace zv::test
