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

// Opening an exit confirmation: both buttons grey, the captions of the yes
// ("0005") and no ("0004") texts, in capitals with MaiuscoloPrimaParola, and
// the system pointer on both buttons with MouseDiSistema.
void prepareChoices(Control& si, Control& no, Control& labelSi, Control& labelNo);

// One font size for both captions of an exit confirmation: the largest at
// which each caption fits its own label, in width and in height.
void fitChoiceCaptions(Control& measure, Control& labelSi, Control& labelNo);

// The pointer over one choice of an exit confirmation: unless that choice is
// red already, the other turns grey, it turns red, and each face takes the
// colour of its button.
void hoverChoice(Control& choice, Control& other, Control& face, Control& otherFace);

// The pointer in the confirmation but over neither choice: unless both
// buttons are grey already, every part that is not grey turns grey.
void restChoices(Control& si, Control& no, Control& faceSi, Control& faceNo);

} // namespace zv::look
