#pragma once
// The shared look of the menu's windows: grey big buttons that turn red under
// the pointer, white options that are red when selected and orange under the
// pointer; the pictures and the custom pointer of their design.
#include "platform/forms/Color.h"

#include <QString>

namespace zv {
class Control;
}

namespace zv::look {

inline constexpr ColorRef Grey = 0xE0E0E0;
inline constexpr ColorRef Red = 0x0000FF;
inline constexpr ColorRef White = 0xFFFFFF;
inline constexpr ColorRef Orange = 0x0080FF;
inline constexpr ColorRef LightYellow = 0xC0FFFF;

// Design resources, as paths the runtime loads from the program folder.
QString customCursor();
QString pictureGioca();
QString pictureEsci();
QString pictureSi();
QString pictureNo();

// Gives the control the colour unless it has it already (no repaint then).
void paint(Control* c, ColorRef colour);

} // namespace zv::look
