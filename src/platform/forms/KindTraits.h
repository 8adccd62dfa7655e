#pragma once
// What each kind of control is, in one table: the runtime, the windows'
// helpers and the screen probe all ask it, so that no list of kinds is
// written twice.
#include "platform/forms/Design.h"

#include <array>

namespace zv {

struct KindTraits {
    Kind kind;
    const char* name;  // as the probe reports it
    bool hasPosition;  // has Left/Top/Width/Height (not timers, menu items, image lists)
    bool hasCaption;   // labels, buttons, options, check boxes, frames, menu items
    bool lightweight;  // drawn beneath the other controls of its container
    bool takesMouse;   // its widget handles the mouse; else the runtime makes the Click
    bool hasBorder;    // BorderStyle 1 unless the design says otherwise
    bool paintsWindow; // the window's colours (text and list boxes), not the button face
    bool panel;        // shown over other controls, hides them (frames, picture boxes)
};

inline constexpr int kindCount = int(Kind::ShockwaveFlash) + 1;

// Indexed by Kind.
inline constexpr std::array<KindTraits, kindCount> kindTraitsTable{{
    //  kind                   name              pos    caption light  mouse  border window panel
    {Kind::Label, "Label", true, true, true, false, false, false, false},
    {Kind::Button, "Button", true, true, false, true, false, false, false},
    {Kind::Image, "Image", true, false, true, false, false, false, false},
    {Kind::PictureBox, "PictureBox", true, false, false, false, true, false, true},
    {Kind::Frame, "Frame", true, true, false, false, true, false, true},
    {Kind::Option, "Option", true, true, false, true, false, false, false},
    {Kind::Check, "Check", true, true, false, true, false, false, false},
    {Kind::TextBox, "TextBox", true, false, false, true, true, true, false},
    {Kind::ListBox, "ListBox", true, false, false, true, true, true, false},
    {Kind::ComboBox, "ComboBox", true, false, false, true, false, true, false},
    {Kind::HScroll, "HScroll", true, false, false, true, false, false, false},
    {Kind::Timer, "Timer", false, false, false, true, false, false, false},
    {Kind::Shape, "Shape", true, false, true, true, true, false, false},
    {Kind::TabStrip, "TabStrip", true, false, false, true, false, false, false},
    {Kind::StatusBar, "StatusBar", true, false, false, false, false, false, false},
    {Kind::ListView, "ListView", true, false, false, true, false, true, false},
    {Kind::ImageList, "ImageList", false, false, false, true, false, false, false},
    {Kind::ProgressBar, "ProgressBar", true, false, false, true, false, false, false},
    {Kind::DriveList, "DriveList", true, false, false, true, false, true, false},
    {Kind::DirList, "DirList", true, false, false, true, false, true, false},
    {Kind::FileList, "FileList", true, false, false, true, false, true, false},
    {Kind::Menu, "Menu", false, true, false, true, false, false, false},
    {Kind::TMaxAni, "TMaxAni", true, false, false, false, false, false, false},
    {Kind::ShockwaveFlash, "ShockwaveFlash", true, false, false, false, false, false, false},
}};

constexpr bool kindTraitsInOrder()
{
    for (std::size_t i = 0; i < kindTraitsTable.size(); ++i)
        if (std::size_t(kindTraitsTable[i].kind) != i)
            return false;
    return true;
}
static_assert(kindTraitsInOrder(), "one row for each Kind, in the order of the enum");

constexpr const KindTraits& kindTraits(Kind k) { return kindTraitsTable[std::size_t(k)]; }

} // namespace zv
