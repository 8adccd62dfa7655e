#pragma once
// A small screen-reader client for the end-to-end tests: reads the program's
// accessible tree and follows its focus and name events through the real
// accessibility bus (AT-SPI, libatspi), as Orca does.
//
// The test process and the program must share a session bus whose
// org.a11y.Bus service starts the accessibility bus (dbus-run-session gives
// one; see AccessibilityTest.cpp). Create the client before the program
// starts: it starts the accessibility bus, which the program looks for.
#include "Harness.h"

#include <string>
#include <vector>

namespace e2e {

// One node of the tree as a screen reader reads it.
struct AtNode {
    int depth = 0;
    std::string role, name, description;
    bool showing = false, visible = false, focusable = false, focused = false, enabled = false;
    bool checked = false, selected = false, active = false;
    int childCount = 0;
    int indexInParent = -1;
    std::string parentRole, parentName;
    bool hasValue = false;
    double value = 0;
    std::string line() const; // "role 'name' [states]" for messages
};

// A focus or name event as it arrived.
struct AtEvent {
    std::string type; // "object:state-changed:focused", "object:property-change:accessible-name"
    int detail1 = 0;
    AtNode source;
};

class AtspiClient {
public:
    AtspiClient();
    ~AtspiClient();
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    // Whether the accessibility bus could be reached.
    bool ok() const { return ok_; }

    // Waits until the program of this pid is on the bus.
    bool attach(pid_t pid, Ms timeout = 20s);
    // Names of the program's top-level windows that are showing.
    std::vector<std::string> windows();
    // Every node of the showing window whose name contains `window` (the
    // first one found; with an empty `window`, the active one), depth first; lists and tables give at most
    // `maxItems` children each. Empty when there is no such window.
    std::vector<AtNode> tree(const std::string& window, int maxItems = 60);

    // Events (focus, name changes) since the last clear; pump() reads what
    // the bus holds.
    void pump();
    void clearEvents()
    {
        pump();
        events_.clear();
    }
    const std::vector<AtEvent>& events() const { return events_; }
    // Polls until pred holds on the events so far.
    bool waitEvents(const std::function<bool(const std::vector<AtEvent>&)>& pred, Ms timeout);

    void onEvent(AtEvent e) { events_.push_back(std::move(e)); }

private:
    bool ok_ = false;
    void* app_ = nullptr;      // AtspiAccessible*
    void* listener_ = nullptr; // AtspiEventListener*
    std::vector<AtEvent> events_;
};

} // namespace e2e
