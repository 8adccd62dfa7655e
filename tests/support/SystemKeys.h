#pragma once
// Key events as the window system delivers them: spontaneous, with the
// native scan code and the server's timestamp, so that the forms runtime
// treats them as it treats the keyboard's (test::pressKey sends the key as
// another part of the program would).
#include <QApplication>
#include <QKeyEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>

namespace zv::test {

inline bool sendSystemKey(QWidget* receiver, QEvent::Type type, int qtKey, const QString& text, quint32 scanCode, quint64 stamp,
                          bool autoRepeat = false, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (!receiver)
        return false;
    QKeyEvent e(type, qtKey, mods, scanCode, 0, 0, text, autoRepeat);
    e.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&e);
    return qApp->notify(receiver, &e);
}

// The widget that has the keyboard in the window, as the system picks it.
inline QWidget* keyboardTarget(QWidget* window) { return window && window->focusWidget() ? window->focusWidget() : window; }

} // namespace zv::test
