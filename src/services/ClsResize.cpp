/*
 * Implements the proportional resizer. attach binds a fresh state to a window. The first
 * SizeFormToScreen or ResizeControls call records each control's position and the window's inner
 * size. Later ResizeControls calls scale those recorded values by the ratio of the present inner
 * size to the recorded one. Because positions are recorded only while firstTime_ is set, every
 * rescale starts from that first record and not from the previous result, so rounding errors do
 * not pile up.
 */
#include "services/ClsResize.h"

#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

#include <cmath>

namespace zv {

namespace {
int toLong(double v)
{
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), then the result is clamped into
    // int range.
    const long long r = roundHalfEven(v);
    return int(std::clamp<long long>(r, INT32_MIN, INT32_MAX));
}
} // namespace

void clsResize::attach(Form& frm)
{
    *this = clsResize();
    source_ = &frm;
}

void clsResize::StoreControlPositions()
{
    if (!source_)
        return;
    initialWidth_ = toLong(source_->scaleWidth());
    initialHeight_ = toLong(source_->scaleHeight());
    positions_.clear();
    for (Control* c : source_->controls()) {
        ControlPosition p;
        p.Ctl = c;
        // A control without a position is still recorded, with zeros, and is passed over when
        // rescaling.
        if (c->hasPosition()) {
            p.Left = toLong(c->left());
            p.Top = toLong(c->top());
            p.Width = toLong(c->width());
            p.Height = toLong(c->height());
        }
        positions_.push_back(p);
    }
    firstTime_ = false;
}

void clsResize::SizeFormToScreen(int percent)
{
    if (!source_)
        return;
    if (firstTime_)
        StoreControlPositions();
    const double screenH = screenHeightTwips(), screenW = screenWidthTwips();
    // Example: percent 75 on a screen 15360 twips wide gives a width of 11520 and a Left of (15360
    // − 11520) / 2 = 1920.
    const double newH = std::floor(percent / 100.0 * screenH);
    const double newW = std::floor(percent / 100.0 * screenW);
    source_->setTop((screenH - newH) / 2);
    source_->setLeft((screenW - newW) / 2);
    source_->setHeight(newH);
    source_->setWidth(newW);
    ResizeControls();
}

void clsResize::ResizeControls()
{
    if (!source_ || !source_->isLoaded() || source_->controls().empty())
        return;
    // While minimized nothing moves, so the controls keep the sizes of the last normal size.
    if (source_->windowState() == vbMinimized)
        return;
    if (firstTime_) {
        StoreControlPositions();
        return;
    }
    if (initialWidth_ == 0 || initialHeight_ == 0)
        return;
    source_->freezeDrawing(true);
    // Example: an inner width recorded as 8520 that is now 12780 gives ratioX 1.5, so a control
    // recorded at Left 600 goes to 900.
    const double ratioY = source_->scaleHeight() / initialHeight_;
    const double ratioX = source_->scaleWidth() / initialWidth_;
    for (const ControlPosition& p : positions_) {
        Control* c = p.Ctl.data();
        if (!c || !c->alive())
            continue; // unloaded since the recording
        const QString tag = c->tag().toUpper();
        // A tag "@T,H", for instance, moves and stretches the control only vertically.
        const QString rule = tag.startsWith(QLatin1Char('@')) ? tag : QStringLiteral("@L,T,W,H");
        const bool l = rule.contains(QLatin1Char('L')), t = rule.contains(QLatin1Char('T'));
        const bool w = rule.contains(QLatin1Char('W')), h = rule.contains(QLatin1Char('H'));
        if (c->hasPosition()) {
            if (l)
                c->setLeft(p.Left * ratioX);
            if (t)
                c->setTop(p.Top * ratioY);
            if (w)
                c->setWidth(p.Width * ratioX);
            if (h)
                c->setHeight(p.Height * ratioY);
        }
    }
    source_->freezeDrawing(false);
}

} // namespace zv
