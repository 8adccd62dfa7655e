#pragma once
// Key events of the program's windows, seen by one application-wide filter
// before any widget: the window's preview (KeyPreview), then the focused
// control's KeyDown / KeyPress / KeyUp handlers, once per key event whatever
// widget the event climbs to.
//
// Each press belongs to the window that received it:
// - a release acts only in the window that had its press; a release whose
//   press went elsewhere (a button pressed with Enter that opened another
//   window, a message box, a menu) reaches no handler and no widget;
// - a key held down acts once, when it is really released. The X server
//   repeats a held key as release/press pairs that Qt does not always mark
//   as auto-repeat. A release of a key that the keyboard still holds is
//   kept back: the press that follows it with the same timestamp makes it
//   an auto-repeat (both reach no handler but the widget's own repeat of
//   the press); any other event, or a short wait, lets the release act.
//   A press of a key already held in the same window is an auto-repeat too
//   (servers that send only presses while a key is held).
// Auto-repeated presses still reach KeyDown and KeyPress (a held letter
// types on in a text box) as auto-repeats; buttons ignore them.
#include <QtGlobal>
#include <functional>

namespace zv {

class KeyRouter {
public:
    // Installs the filter on the application (once).
    static void install();
    // Whether the keyboard still holds a key, by native scan code. By
    // default the X server's key map on X11, and no key anywhere else.
    // Tests replace it, and the wait after a held key's release (ms).
    static void setHeldKeyProbe(std::function<bool(quint32 nativeScanCode)> probe, int graceMs = 60);
    static void resetHeldKeyProbe();
};

} // namespace zv
