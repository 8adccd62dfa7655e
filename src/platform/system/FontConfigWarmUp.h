#pragma once
// Reads the system's font configuration (fontconfig: its configuration
// files and font caches) on a thread of its own, so that the first window's
// first text, which needs it, does not wait for it on the user-interface
// thread. Start one first thing in main, before the application object: it
// works while the program connects to the window system. Nothing else
// changes: the user-interface thread's own first use of fontconfig finds the
// configuration loaded, or loads it itself when it comes first.
#include <thread>

namespace zv {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp(); // waits for the thread
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread thread_;
};

} // namespace zv
