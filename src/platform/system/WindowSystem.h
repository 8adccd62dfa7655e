#pragma once
// Which of Qt's window-system plugins the program asks for at start.
//
// The pointer is held inside the names dialog and the exit confirmations by
// the X server (PointerConfinement); a Wayland compositor lets a client hold
// the pointer only through its pointer-constraints protocol, which Qt's
// Wayland plugin does not offer to programs. In a Wayland session that also
// runs XWayland (DISPLAY set) the program therefore runs through XWayland,
// with Wayland as the fallback should the X server not answer. A choice the
// user made (QT_QPA_PLATFORM, even empty) is left as it is; so is a session
// without an X server, where the program runs as a Wayland client and the
// pointer is simply not held.
#include <QByteArray>
#include <functional>
#include <optional>

namespace zv {

// The value to give QT_QPA_PLATFORM before the application object is made,
// or none to leave Qt's own choice. `env` reads a variable of the
// environment: nullopt when it is not set.
std::optional<QByteArray> platformToChoose(const std::function<std::optional<QByteArray>(const char*)>& env);

// Applies platformToChoose to the program's own environment.
void chooseWindowSystem();

} // namespace zv
