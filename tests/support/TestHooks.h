#pragma once
// Driving windows from tests as a user would, without a display
// (QT_QPA_PLATFORM=offscreen) and without waiting for real time.
#include "platform/forms/Form.h"

namespace zv::test {

// A click on the control as a user makes it, whatever the control's state
// (the runtime decides what it does): mouse press and release at its
// centre; on entry `item` >= 0 of a list box, file list or list view; on
// a combo, which opens its list, and then on entry `item`; on tab `item`
// (from 1) of a tab strip. A menu item is chosen, unless it is disabled.
void click(Control& c, int item = -1);
void doubleClick(Control& c, int item = -1);
// The mouse moved to (x, y) twips inside the control.
void mouseMove(Control& c, double x, double y);
// A key pressed and released on the control (it takes the focus first), or
// on the window's focused control / the window itself. `text` is what the
// key types ("" for keys that type nothing).
void pressKey(Control& c, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
void pressKey(Form& f, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
// A key pressed, or released, alone: sent to the window's focused control
// (or the window itself), where the system sends a key. A release goes to
// whatever window has the keyboard by then.
void holdKey(Form& f, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
void releaseKey(Form& f, int qtKey, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types the characters one by one into the control.
void typeText(Control& c, const QString& text);
// One tick of a timer, when the timer would tick (enabled, interval > 0).
// Returns whether it ticked.
bool tick(Control& timer);
// The user closes the window with the title-bar button.
void closeWindow(Form& f);
// Runs a test body once a modal window is up (shown and modal, however many
// turns of the event loop its loading takes); the body usually clicks a
// control that unloads it.
void whenModal(Form& modal, std::function<void()> body);

} // namespace zv::test
