/*
 * Connects the test process to the accessibility bus through libatspi, turns accessibles into
 * plain AtNode values and records focus and name-change events. The constructor initialises the
 * library and registers one listener, whose callback copies each event into the client's list.
 * Events arrive only while pump() runs the default GLib main context. attach() has to find the
 * program's application by process id before windows() or tree() return anything. That application
 * reference is released on the next attach or in the destructor.
 */
#include "AtspiClient.h"

#include <atspi/atspi.h>

#include <sstream>

namespace e2e {

namespace {

// Turns a library-allocated string into a std::string and frees it; a null pointer gives an empty
// string.
std::string take(gchar* s)
{
    std::string r = s ? s : "";
    g_free(s);
    return r;
}

// The caller keeps ownership of the accessible. Every query passes a null error, so a failing call
// leaves its field at the default: empty text, false state.
AtNode readNode(AtspiAccessible* a, int depth)
{
    AtNode n;
    n.depth = depth;
    n.role = take(atspi_accessible_get_role_name(a, nullptr));
    n.name = take(atspi_accessible_get_name(a, nullptr));
    n.description = take(atspi_accessible_get_description(a, nullptr));
    n.childCount = atspi_accessible_get_child_count(a, nullptr);
    n.indexInParent = atspi_accessible_get_index_in_parent(a, nullptr);
    // The state set, the value interface and the parent are new references, each released as soon
    // as it has been read.
    if (AtspiStateSet* st = atspi_accessible_get_state_set(a)) {
        n.showing = atspi_state_set_contains(st, ATSPI_STATE_SHOWING);
        n.visible = atspi_state_set_contains(st, ATSPI_STATE_VISIBLE);
        n.focusable = atspi_state_set_contains(st, ATSPI_STATE_FOCUSABLE);
        n.focused = atspi_state_set_contains(st, ATSPI_STATE_FOCUSED);
        n.enabled = atspi_state_set_contains(st, ATSPI_STATE_ENABLED);
        n.checked = atspi_state_set_contains(st, ATSPI_STATE_CHECKED);
        n.selected = atspi_state_set_contains(st, ATSPI_STATE_SELECTED);
        n.active = atspi_state_set_contains(st, ATSPI_STATE_ACTIVE);
        g_object_unref(st);
    }
    if (AtspiValue* v = atspi_accessible_get_value_iface(a)) {
        n.hasValue = true;
        n.value = atspi_value_get_current_value(v, nullptr);
        g_object_unref(v);
    }
    if (AtspiAccessible* p = atspi_accessible_get_parent(a, nullptr)) {
        n.parentRole = take(atspi_accessible_get_role_name(p, nullptr));
        n.parentName = take(atspi_accessible_get_name(p, nullptr));
        g_object_unref(p);
    }
    return n;
}

// data is the client registered in the constructor. The source is read at depth 0 because an event
// carries no position in the tree. The event is freed once its copy is stored.
void onAtspiEvent(AtspiEvent* event, void* data)
{
    auto* client = static_cast<AtspiClient*>(data);
    AtEvent e;
    e.type = event->type ? event->type : "";
    e.detail1 = event->detail1;
    if (event->source)
        e.source = readNode(event->source, 0);
    client->onEvent(std::move(e));
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

// Depth first, each parent before its children. The walk stops below depth 40 or once more than
// 5000 nodes are collected, so a very deep or very large tree still ends.
void walk(AtspiAccessible* a, int depth, int maxItems, std::vector<AtNode>& out)
{
    if (depth > 40 || out.size() > 5000)
        return;
    AtNode n = readNode(a, depth);
    const bool many = n.role == "list" || n.role == "table" || n.role == "tree" || n.role == "list box" || n.role == "tree table";
    // Example: a list with 200 children and maxItems 60 yields only children 0 to 59, while a
    // panel with 200 children yields all of them.
    const int count = many ? std::min(n.childCount, maxItems) : n.childCount;
    out.push_back(n);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* c = atspi_accessible_get_child_at_index(a, i, nullptr);
        if (!c)
            continue;
        walk(c, depth + 1, maxItems, out);
        g_object_unref(c);
    }
}

} // namespace

// Indents two spaces per level, so depth 2 gives four spaces before the role. "disabled" appears
// only when enabled is false.
std::string AtNode::line() const
{
    std::ostringstream o;
    o << std::string(static_cast<std::size_t>(depth) * 2, ' ') << role << " '" << name << "'";
    if (showing)
        o << " showing";
    if (focusable)
        o << " focusable";
    if (focused)
        o << " focused";
    if (!enabled)
        o << " disabled";
    if (checked)
        o << " checked";
    if (hasValue)
        o << " value=" << value;
    return o.str();
}

AtspiClient::AtspiClient()
{
    const int r = atspi_init();
    // atspi_init returns 1 when the library was already initialised, which still counts as
    // reachable.
    ok_ = r == 0 || r == 1;
    if (!ok_)
        return;
    // The first call on the desktop starts the accessibility bus.
    if (AtspiAccessible* d = atspi_get_desktop(0)) {
        atspi_accessible_get_child_count(d, nullptr);
        g_object_unref(d);
    }
    auto* l = atspi_event_listener_new(onAtspiEvent, this, nullptr);
    listener_ = l;
    atspi_event_listener_register(l, "object:state-changed:focused", nullptr);
    atspi_event_listener_register(l, "object:property-change:accessible-name", nullptr);
}

AtspiClient::~AtspiClient()
{
    if (listener_) {
        auto* l = static_cast<AtspiEventListener*>(listener_);
        atspi_event_listener_deregister(l, "object:state-changed:focused", nullptr);
        atspi_event_listener_deregister(l, "object:property-change:accessible-name", nullptr);
        g_object_unref(l);
    }
    if (app_)
        g_object_unref(static_cast<AtspiAccessible*>(app_));
    // Leaves the bus and frees what the library holds.
    if (ok_) {
        // Runs pending dispatches before the library exits.
        pump();
        atspi_exit();
    }
}

void AtspiClient::pump()
{
    // Runs at most 1000 non-blocking iterations and stops early when nothing is pending, so a
    // steady stream of events cannot keep it looping.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

bool AtspiClient::waitEvents(const std::function<bool(const std::vector<AtEvent>&)>& pred, Ms timeout)
{
    return waitFor(
        [&] {
            // Pumping on each poll lets the callback append to events_ before pred sees them.
            pump();
            return pred(events_);
        },
        timeout);
}

bool AtspiClient::attach(pid_t pid, Ms timeout)
{
    // Dropping the old application first leaves app_ null if this attach times out.
    if (app_) {
        g_object_unref(static_cast<AtspiAccessible*>(app_));
        app_ = nullptr;
    }
    return waitFor(
        [&] {
            pump();
            AtspiAccessible* d = atspi_get_desktop(0);
            if (!d)
                return false;
            const int n = atspi_accessible_get_child_count(d, nullptr);
            for (int i = 0; i < n && !app_; ++i) {
                AtspiAccessible* a = atspi_accessible_get_child_at_index(d, i, nullptr);
                if (!a)
                    continue;
                if (static_cast<pid_t>(atspi_accessible_get_process_id(a, nullptr)) == pid) {
                    // Caching is turned off, so later reads ask the program each time instead of
                    // returning stored values.
                    atspi_accessible_set_cache_mask(a, ATSPI_CACHE_NONE);
                    app_ = a;
                } else {
                    g_object_unref(a);
                }
            }
            g_object_unref(d);
            return app_ != nullptr;
        },
        timeout, 100ms);
}

std::vector<std::string> AtspiClient::windows()
{
    std::vector<std::string> names;
    auto* app = static_cast<AtspiAccessible*>(app_);
    if (!app)
        return names;
    const int n = atspi_accessible_get_child_count(app, nullptr);
    for (int i = 0; i < n; ++i) {
        AtspiAccessible* w = atspi_accessible_get_child_at_index(app, i, nullptr);
        if (!w)
            continue;
        const AtNode node = readNode(w, 0);
        if (node.showing)
            names.push_back(node.name);
        g_object_unref(w);
    }
    return names;
}

std::vector<AtNode> AtspiClient::tree(const std::string& window, int maxItems)
{
    std::vector<AtNode> out;
    auto* app = static_cast<AtspiAccessible*>(app_);
    if (!app)
        return out;
    const int n = atspi_accessible_get_child_count(app, nullptr);
    // Stops after the first wanted window, because walk always stores that window's own node.
    for (int i = 0; i < n && out.empty(); ++i) {
        AtspiAccessible* w = atspi_accessible_get_child_at_index(app, i, nullptr);
        if (!w)
            continue;
        const AtNode node = readNode(w, 0);
        const bool wanted =
            window.empty() ? node.showing && node.active : node.showing && node.name.find(window) != std::string::npos;
        if (wanted)
            walk(w, 0, maxItems, out);
        g_object_unref(w);
    }
    return out;
}

} // namespace e2e
