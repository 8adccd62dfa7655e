#pragma once
// The whole run of the program, from the start-up checks to the end of the
// event loop.
#include <functional>

namespace zv {

// Runs the program on an existing QApplication. `splashShown`, when given,
// is called once the splash window is on screen (used to time the start).
int EseguiProgramma(const std::function<void()>& splashShown = {});

} // namespace zv
