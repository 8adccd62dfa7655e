#pragma once
// Reads the system's font configuration (fontconfig: its configuration
// files and font caches) on a thread of its own, so that the first window's
// first text, which needs it, does not wait for it on the user-interface
// thread. Start one first thing in main, before the application object: it
// works while the program connects to the window system. Nothing else
// changes: the user-interface thread's own first use of fontconfig finds the
// configuration loaded, or loads it itself when it comes first.
//
// Given the families the first window's design names, the thread also finds
// the font that stands in for each one this machine does not have (the
// font configuration's best match, the one Qt would pick after a search of
// its own on the user-interface thread). substituteMissing() then hands those
// to Qt as substitutions, so the first text finds its font at once.
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zv {

class FontConfigWarmUp {
public:
    explicit FontConfigWarmUp(std::vector<std::string> families = {});
    ~FontConfigWarmUp(); // waits for the thread
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // On the user-interface thread, once the application object exists:
    // waits for the thread, then adds a substitution for each missing family
    // that has none yet. Families the machine has are left alone.
    void substituteMissing();

private:
    std::vector<std::string> families_;
    std::vector<std::pair<std::string, std::string>> standIns_; // family, its stand-in
    std::thread thread_;
};

} // namespace zv
