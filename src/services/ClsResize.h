#pragma once
// The proportional resizer of a window: records where every control of the
// window stands and, when the window's inner size changes, moves and sizes
// each control in proportion to it.
//
// A control's tag chooses what is rescaled: upper-cased, a tag that is empty
// or does not begin with "@" counts as "@L,T,W,H"; each of the letters L, T,
// W, H switches on Left, Top, Width, Height (for a line x1, y1, x2, y2).
//
// Windows use it as:
//   Form_Load:   Ridimensionatore.attach(*this); Ridimensionatore.SizeFormToScreen(75);
//   Form_Resize: Ridimensionatore.ResizeControls();
#include <QPointer>
#include <vector>

namespace zv {

class Form;
class Control;

class clsResize {
public:
    struct ControlPosition {
        QPointer<Control> Ctl;
        int Left = 0, Top = 0, Width = 0, Height = 0; // lines: x1, y1, x2, y2
    };

    // A fresh resizer attached to the window, as a load handler creates it.
    void attach(Form& frm);

    // Sizes the window to percent of the screen, centres it and rescales the
    // controls.
    void SizeFormToScreen(int percent);
    // Rescales every recorded control to the window's present inner size.
    // The first call only records. With a recorded inner width or height of
    // 0 nothing is rescaled (no ratio can be formed).
    void ResizeControls();

    int InitialWidth() const { return initialWidth_; }
    int InitialHeight() const { return initialHeight_; }
    bool FirstTime() const { return firstTime_; }
    const std::vector<ControlPosition>& ControlPositions() const { return positions_; }

private:
    void StoreControlPositions();

    Form* source_ = nullptr;
    int initialWidth_ = 0;
    int initialHeight_ = 0;
    std::vector<ControlPosition> positions_;
    bool firstTime_ = true;
};

} // namespace zv
