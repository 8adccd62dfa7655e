#pragma once
// What the controls tell a screen reader: Qt's accessibility layer gets from
// every control what the standard control it stands for gave, by one rule
// for every window.
//
// - Role: that of the standard control (push button, radio button, check
//   box, grouping for frames, static text for labels, status bar, picture).
// - Name: the caption, without the & of mnemonics. A command button that a
//   picture box lies on (its face) takes the caption of the label lying on
//   the button or on the face; the face reads as a picture of the same
//   name, no stop of its own. A text box, list, combo, scroll bar, picture box or image that
//   acts takes the caption of the label beside it (left of it, above or
//   below it, within a short gap, in the same container), or else the
//   caption of the frame holding it. These labels are found once, when the
//   window has loaded, and their captions are read whenever the name is
//   asked, so names follow the language pass. Where the design names
//   nothing, the window gives a text itself (setAccessibleText), taken from
//   the language file.
// - States: shown only when really shown (the widget and its containers
//   visible, and not hidden behind an open panel), focusable as the
//   widget takes the focus (a face does not), checked, focused, disabled.
// - A window is named by its caption, or by the text its window gives.
//
// Boards add a grid of places (AccessibleGrid.h).
#include <QString>

class QWidget;

namespace zv {

class Control;
class Form;

// Installs the runtime's accessibility factory; once, before the first
// window is built (FormWindow does it).
void installAccessibility();

// The name a control gives a screen reader now.
QString accessibleNameOf(const Control& c);
// A name for a control the design gives no caption or label for; "" takes
// it away. Windows give a language-file text.
void setAccessibleText(Control& c, const QString& text);
// A name for a window whose caption is empty.
void setAccessibleText(Form& f, const QString& text);

// Whether the widget of a control is really shown: it and its containers
// are visible and no open panel (a frame or picture box shown over it)
// hides it.
bool reallyShown(const QWidget* w);

// The runtime's own use: the window has built its controls (the labels
// that name controls are found now), a caption changed (names that read it
// are told to the screen reader).
void accessibilityLoaded(Form& f);
void accessibilityCaptionChanged(Control& c);
// The text a screen reader reads of a control changed (a status bar's
// panels).
void accessibilityNameChanged(Control& c);

} // namespace zv
