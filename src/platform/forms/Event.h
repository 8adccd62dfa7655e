/*
 * Names the events that handlers answer and maps each to its handler-name suffix through a table
 * indexed by the enum value. A compile-time check keeps table and enum in step, so eventName is a
 * plain array lookup.
 */
#pragma once
// The events a window's handlers answer, and the name each gives its
// handler ("Command1_Click", "Form_KeyUp").
#include <array>
#include <cstddef>

namespace zv {

enum class Event {
    Click,
    DblClick,
    Change,
    Scroll,
    Timer,
    GotFocus,
    LostFocus,
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyPress,
    KeyUp
};

// Relies on KeyUp being the last enumerator; an event added after it must move this to the new
// last one.
inline constexpr std::size_t kEventCount = std::size_t(Event::KeyUp) + 1;

struct EventName {
    Event event;
    const char* name;
};

// Indexed by Event.
inline constexpr std::array<EventName, kEventCount> kEventNames{{
    {Event::Click, "Click"},
    {Event::DblClick, "DblClick"},
    {Event::Change, "Change"},
    {Event::Scroll, "Scroll"},
    {Event::Timer, "Timer"},
    {Event::GotFocus, "GotFocus"},
    {Event::LostFocus, "LostFocus"},
    {Event::MouseDown, "MouseDown"},
    {Event::MouseMove, "MouseMove"},
    {Event::MouseUp, "MouseUp"},
    {Event::KeyDown, "KeyDown"},
    {Event::KeyPress, "KeyPress"},
    {Event::KeyUp, "KeyUp"},
}};

constexpr bool eventNamesInOrder()
{
    for (std::size_t i = 0; i < kEventNames.size(); ++i)
        if (std::size_t(kEventNames[i].event) != i || kEventNames[i].name == nullptr)
            return false;
    return true;
}
// Stops the build when a row is out of order or lacks a name, for instance if the Click and
// DblClick rows were swapped.
static_assert(eventNamesInOrder(), "one name for each Event, in the order of the enum");

constexpr const char* eventName(Event e) { return kEventNames[std::size_t(e)].name; }

} // namespace zv
