#pragma once
// The screen probe, a support feature (README) that the end-to-end tests
// drive the program with. When the environment variable ZIRVANO_PROBE_FILE
// names a file, the program writes there, each time it receives SIGUSR1,
// where its windows and their controls stand on the screen
// (JSON: forms with their window rectangles, controls with name, index, kind,
// screen rectangle, visible, enabled, caption; menu items with the rectangle
// of their entry in the menu bar or in an open menu; the focused control and
// the active form). The file is written beside and renamed into place, so a
// reader never sees half of it. A first snapshot is written at once, when
// the handler is in place: readers wait for the file before they signal.
// Without the variable nothing is installed.
//
// The probe only reads: input still comes from real X events sent by the
// tests.

namespace zv {

void installScreenProbe();

} // namespace zv
