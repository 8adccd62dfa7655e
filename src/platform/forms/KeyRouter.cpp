#include "platform/forms/KeyRouter.h"

#include "platform/forms/Dispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyboardState.h"
#include "platform/forms/MenuBar.h"
#include "platform/forms/Widgets.h"
#include "platform/system/AnsiText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace zv {

namespace {

int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if (e->modifiers() & Qt::KeypadModifier && k >= Qt::Key_0 && k <= Qt::Key_9)
        return 96 + (k - Qt::Key_0);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    default:
        return 0;
    }
}

Control* controlOf(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* c = qobject_cast<Control*>(p->property("zvControl").value<QObject*>()))
            return c->alive() ? c : nullptr;
    return nullptr;
}

QString handlerName(const Control* c, Event event)
{
    if (!c)
        return QStringLiteral("Form_") + QLatin1String(eventName(event));
    QString n = c->name() + QLatin1Char('_') + QLatin1String(eventName(event));
    if (c->index() >= 0)
        n += QStringLiteral("(%1)").arg(c->index());
    return n;
}

class Router : public QObject {
public:
    Router()
    {
        grace_.setSingleShot(true);
        connect(&grace_, &QTimer::timeout, this, [this] { flushPending(); });
    }

    bool eventFilter(QObject* obj, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowDeactivate) {
            // Keys held while the window loses the keyboard may be released
            // elsewhere: their next press here is a new one.
            for (auto& [key, st] : keys_)
                if (st.window == obj)
                    st.held = false;
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || passThrough_ > 0)
            return false;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        auto* fw = qobject_cast<FormWindow*>(w->window());
        if (!fw)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // The same event climbing to the parents of the widget that had it.
        // Its handlers may have waited and handled other key events
        // meanwhile, so the recent events are remembered, not only the last.
        for (const Seen& s : seen_)
            if (s.event == ke && s.stamp == ke->timestamp() && s.type == type && s.receiver && s.receiver != w
                && w->isAncestorOf(s.receiver))
                return false;
        if (seen_.size() >= kSeen)
            seen_.erase(seen_.begin());
        seen_.push_back({ke, ke->timestamp(), type, w});

        if (pending_) {
            if (type == QEvent::KeyPress && ke->key() == pending_->key && ke->timestamp() == pending_->stamp
                && pending_->window == fw) {
                // The server's auto-repeat: the release kept back and this
                // press are one hold.
                const bool otherWindow = pending_->otherWindow;
                pending_.reset();
                grace_.stop();
                // A hold that began in another window goes on there: the
                // window that has the keyboard now sees none of it.
                return otherWindow ? true : press(w, fw, ke, true);
            }
            // The release kept back was a real one: it acts first.
            flushPending();
        }
        return type == QEvent::KeyPress ? press(w, fw, ke, false) : release(w, fw, ke);
    }

    void flushPending()
    {
        grace_.stop();
        if (!pending_)
            return;
        const Pending p = *pending_;
        pending_.reset();
        if (p.otherWindow) {
            // The key was let go after all: its hold is over.
            KeyState& st = keys_[p.key];
            st.pressed = false;
            st.held = false;
            return;
        }
        if (!p.target)
            return;
        QKeyEvent e(QEvent::KeyRelease, p.key, p.modifiers, p.scanCode, p.virtualKey, p.nativeModifiers, p.text);
        e.setTimestamp(p.stamp);
        ++replaying_;
        QCoreApplication::sendEvent(p.target, &e);
        --replaying_;
    }

    std::function<bool(quint32)> probe;
    int graceMs = 60;

private:
    struct KeyState {
        QPointer<QObject> window; // the window that had the last press
        bool pressed = false;     // pressed there and not yet released
        bool held = false;        // pressed and the window kept the keyboard since
    };
    struct Pending {
        int key;
        QPointer<QWidget> target;
        QPointer<QObject> window;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode, virtualKey, nativeModifiers;
        QString text;
        quint64 stamp;
        bool otherWindow = false; // the hold's press went to another window
    };
    struct Seen {
        const QKeyEvent* event;
        quint64 stamp;
        QEvent::Type type;
        QPointer<QWidget> receiver;
    };

    bool press(QWidget* w, FormWindow* fw, QKeyEvent* ke, bool pairedRepeat)
    {
        KeyState& st = keys_[ke->key()];
        const bool repeat = pairedRepeat || ke->isAutoRepeat() || (ke->spontaneous() && st.window == fw && st.held);
        st.window = fw;
        st.pressed = true;
        st.held = true;

        Form* form = fw->form();
        if (!form)
            return false;
        // The menu bar's keys, and every key while it holds the keyboard,
        // are its own: no handler sees them, nor their releases.
        auto* bar = qobject_cast<MenuBar*>(w);
        if (bar && bar->keyboardMode()) {
            st.pressed = false;
            st.held = false;
            return false;
        }
        if (!repeat && fw->menuKey(*ke)) {
            st.pressed = false;
            st.held = false;
            return true;
        }
        Control* control = controlOf(w);
        QPointer<QWidget> guard(w);
        const int shift = shiftFlags(ke->modifiers());
        if (int code = vbKeyCode(ke))
            Dispatch::run(form->name(), handlerName(control, Event::KeyDown),
                          [&] { form->fireKey(Event::KeyDown, control, code, shift); });
        if (!guard || !form->isLoaded())
            return true;
        QString text = ke->text();
        bool replaced = false;
        if (!text.isEmpty() && !(text.size() == 1 && text[0] == QLatin1Char('\t'))) {
            const QByteArray ansi = toAnsi(text.left(1));
            int ascii = ansi.isEmpty() ? 0 : (unsigned char)ansi[0];
            const int before = ascii;
            control = controlOf(w);
            Dispatch::run(form->name(), handlerName(control, Event::KeyPress), [&] { form->fireKeyPress(control, ascii); });
            if (!guard || !form->isLoaded())
                return true;
            if (ascii == 0)
                return true; // swallowed
            if (ascii != before) {
                text = fromAnsi(QByteArray(1, char(ascii)));
                replaced = true;
            }
        }
        if (!replaced && repeat == ke->isAutoRepeat())
            return false;
        // The widget gets the typed character a handler chose, or the press
        // marked as the repeat it is.
        QKeyEvent other(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->nativeScanCode(), ke->nativeVirtualKey(),
                        ke->nativeModifiers(), text, repeat);
        other.setTimestamp(ke->timestamp());
        ++passThrough_;
        QCoreApplication::sendEvent(w, &other);
        --passThrough_;
        return true;
    }

    bool release(QWidget* w, FormWindow* fw, QKeyEvent* ke)
    {
        if (ke->isAutoRepeat())
            return false;
        auto it = keys_.find(ke->key());
        if (it == keys_.end() || !it->second.pressed)
            return true; // its press was never seen
        KeyState& st = it->second;
        const bool stillDown =
            replaying_ == 0 && ke->spontaneous() && ke->nativeScanCode() != 0 && probe && probe(ke->nativeScanCode());
        if (it->second.window != fw) {
            // Its press went to another window (that window closed or gave
            // up the keyboard during the hold). Still down, it is the
            // server's auto-repeat: the press that follows is kept from this
            // window too. Let go, the hold is over.
            if (stillDown) {
                pending_ = Pending{ke->key(),
                                   nullptr,
                                   fw,
                                   ke->modifiers(),
                                   ke->nativeScanCode(),
                                   ke->nativeVirtualKey(),
                                   ke->nativeModifiers(),
                                   ke->text(),
                                   ke->timestamp(),
                                   true};
                grace_.start(graceMs);
            } else {
                st.pressed = false;
                st.held = false;
            }
            return true;
        }
        if (stillDown) {
            pending_ = Pending{ke->key(),
                               w,
                               fw,
                               ke->modifiers(),
                               ke->nativeScanCode(),
                               ke->nativeVirtualKey(),
                               ke->nativeModifiers(),
                               ke->text(),
                               ke->timestamp()};
            grace_.start(graceMs);
            return true;
        }
        st.pressed = false;
        st.held = false;
        Form* form = fw->form();
        if (!form)
            return false;
        Control* control = controlOf(w);
        const int shift = shiftFlags(ke->modifiers());
        if (int code = vbKeyCode(ke))
            Dispatch::run(form->name(), handlerName(control, Event::KeyUp),
                          [&] { form->fireKey(Event::KeyUp, control, code, shift); });
        return false;
    }

    static constexpr std::size_t kSeen = 16;
    std::vector<Seen> seen_;
    std::map<int, KeyState> keys_;
    std::optional<Pending> pending_;
    QTimer grace_;
    int passThrough_ = 0;
    int replaying_ = 0;
};

Router*& router()
{
    static Router* r = nullptr;
    return r;
}

} // namespace

void KeyRouter::install()
{
    if (router() || !qApp)
        return;
    router() = new Router;
    router()->probe = keyHeldOnKeyboard;
    qApp->installEventFilter(router());
}

void KeyRouter::setHeldKeyProbe(std::function<bool(quint32)> probe, int graceMs)
{
    install();
    if (!router())
        return;
    router()->flushPending();
    router()->probe = std::move(probe);
    router()->graceMs = graceMs;
}

void KeyRouter::resetHeldKeyProbe() { setHeldKeyProbe(keyHeldOnKeyboard, 60); }

} // namespace zv
