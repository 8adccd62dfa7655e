#pragma once
// Whether the keyboard still holds a key down, asked of the window system.
#include <QtGlobal>

namespace zv {

// The key of this native scan code (an X key code) is down on the
// keyboard now. False where the window system cannot tell (not X11).
bool keyHeldOnKeyboard(quint32 nativeScanCode);

} // namespace zv
