#pragma once
// Colour references as the program stores them: a 24-bit BGR value (red in
// the low byte, blue in the high byte), or 0x80000000 + n for system colour n,
// which takes the colour of the matching role of the application palette.
// Stored references may come back as doubles or as negative 32-bit numbers
// (-2147483640 is 0x80000008, the window-text colour); every entry point
// accepts those forms.
#include <QColor>
#include <cstdint>

namespace zv {

using ColorRef = std::uint32_t;

// The 32-bit reference of any stored form (double, signed or unsigned).
ColorRef normaliseColorRef(double stored);
// The one conversion from a reference to a colour.
QColor toQColor(double ref);
// A plain colour's reference (BGR, red in the low byte).
ColorRef fromQColor(const QColor& color);

inline constexpr ColorRef systemColor(int n) { return 0x80000000u + ColorRef(n); }
// A few system colours the windows name.
inline constexpr ColorRef vbWindowText = 0x80000008u;
inline constexpr ColorRef vbButtonFace = 0x8000000Fu;
inline constexpr ColorRef vbWindowBackground = 0x80000005u;
inline constexpr ColorRef vbButtonText = 0x80000012u;

} // namespace zv
