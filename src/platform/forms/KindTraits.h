#pragma once
// What each kind of control is, in one table: the runtime, the windows'
// helpers and the screen probe all ask it, so that no list of kinds is
// written twice.
#include "platform/forms/Design.h"

#include <array>

namespace zv {

struct KindTraits {
    const char* name;      // as the probe reports it
    bool hasPosition;      // has Left/Top/Width/Height (not timers, menu items, image lists)
    bool hasCaption;       // labels, buttons, options, check boxes, frames, menu items
    bool lightweight;      // drawn beneath the other controls of its container
    bool takesMouse;       // its widget handles the mouse; else the runtime makes the Click
    bool hasBorder;        // BorderStyle 1 unless the design says otherwise
    bool paintsWindow;     // the window's colours (text and list boxes), not the button face
    bool panel;            // shown over other controls, hides them (frames, picture boxes)
};

inline constexpr int kindCount = int(Kind::ShockwaveFlash) + 1;

// Indexed by Kind.
inline constexpr std::array<KindTraits, kindCount> kindTraitsTable{{
    //  name              pos    caption light  mouse  border window panel
    {"Label",          true,  true,  true,  false, false, false, false},
    {"Button",         true,  true,  false, true,  false, false, false},
    {"Image",          true,  false, true,  false, false, false, false},
    {"PictureBox",     true,  false, false, false, true,  false, true},
    {"Frame",          true,  true,  false, false, true,  false, true},
    {"Option",         true,  true,  false, true,  false, false, false},
    {"Check",          true,  true,  false, true,  false, false, false},
    {"TextBox",        true,  false, false, true,  true,  true,  false},
    {"ListBox",        true,  false, false, true,  true,  true,  false},
    {"ComboBox",       true,  false, false, true,  false, true,  false},
    {"HScroll",        true,  false, false, true,  false, false, false},
    {"Timer",          false, false, false, true,  false, false, false},
    {"Shape",          true,  false, true,  true,  true,  false, false},
    {"TabStrip",       true,  false, false, true,  false, false, false},
    {"StatusBar",      true,  false, false, false, false, false, false},
    {"ListView",       true,  false, false, true,  false, true,  false},
    {"ImageList",      false, false, false, true,  false, false, false},
    {"ProgressBar",    true,  false, false, true,  false, false, false},
    {"DriveList",      true,  false, false, true,  false, true,  false},
    {"DirList",        true,  false, false, true,  false, true,  false},
    {"FileList",       true,  false, false, true,  false, true,  false},
    {"Menu",           false, true,  false, true,  false, false, false},
    {"TMaxAni",        true,  false, false, false, false, false, false},
    {"ShockwaveFlash", true,  false, false, false, false, false, false},
}};

constexpr const KindTraits& kindTraits(Kind k) { return kindTraitsTable[std::size_t(k)]; }

} // namespace zv
