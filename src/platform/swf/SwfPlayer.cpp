/*
 * Drives one movie's main timeline through a short-lived Stepper made on each call. The
 * constructor, rewind, gotoFrame and tick each reset the per-call action count, open or close the
 * sound entry, and let the Stepper move the display list and run frame actions. advanceBy turns
 * elapsed milliseconds into ticks at frameInterval. render maps twips to the viewport with
 * stageTransform before a Painter walks the main display list. onPass_ records whether frames have
 * been played one by one since a fresh first frame, and pictureFrame relies on it.
 */
#include "platform/swf/SwfPlayer.h"

#include "platform/swf/SwfDraw.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

Player::Player(std::shared_ptr<const Movie> movie) : movie_(std::move(movie)), main_(std::make_unique<TimelineState>())
{
    // A null movie is replaced by one parsed from empty data, so movie_ is non-null for every
    // later call.
    if (!movie_)
        movie_ = Movie::parse({});
    main_->tl = &movie_->timeline();
    Stepper s{*this};
    actionRuns_ = 0;
    // Entry into the first frame is wrapped in beginEntry and finishEntry, unlike gotoFrame and
    // tick, which call endEntry.
    sound_.beginEntry();
    // A movie with no frames is left with nothing placed and no actions run.
    if (s.frames(*main_) > 0) {
        s.gotoFrame(*main_, 0);
        s.runActions(*main_, 0);
    }
    sound_.finishEntry();
}

Player::~Player() = default;

void Player::play() { main_->playing = true; }
void Player::stop() { main_->playing = false; }
bool Player::isPlaying() const { return main_->playing && movie_->frameCount() > 0; }
bool Player::isAnimating() const
{
    // The generic lambda takes itself as an argument so it can recurse through nested sprite
    // timelines. A timeline counts only when it is playing and has more than one frame.
    auto animating = [](const auto& self, const TimelineState& ts) -> bool {
        if (ts.playing && ts.tl && ts.tl->frames.size() > 1)
            return true;
        for (const auto& [depth, inst] : ts.list)
            if (inst.children && self(self, *inst.children))
                return true;
        return false;
    };
    return animating(animating, *main_);
}

// A negative frame value is reported as 0.
int Player::currentFrame() const { return std::max(0, main_->frame); }

void Player::rewind()
{
    Stepper s{*this};
    actionRuns_ = 0;
    sound_.beginEntry();
    // Unlike the constructor, the rewind enters frame 0 without running its actions.
    s.gotoFrame(*main_, 0, true);
    sound_.finishEntry();
    main_->playing = false;
    // A rewound movie counts as a fresh first frame, so pictureFrame can report frames again.
    onPass_ = true;
}

void Player::gotoFrame(int frame)
{
    Stepper s{*this};
    actionRuns_ = 0;
    sound_.endEntry();
    int before = main_->frame;
    s.gotoFrame(*main_, frame);
    // Actions run and the pass ends only when the frame actually changed. A goto that leaves the
    // frame where it was leaves both untouched.
    if (main_->frame != before) {
        s.runActions(*main_, main_->frame);
        onPass_ = false;
    }
}

void Player::tick()
{
    actionRuns_ = 0;
    sound_.endEntry();
    const int before = main_->frame;
    loopedBack_ = false;
    Stepper{*this}.tick(*main_, true);
    // The pass survives only a step of exactly one frame, or a loop back. For example, going from
    // frame 3 to 4 keeps it, while staying on 3 (paused) clears it.
    onPass_ = loopedBack_ || (onPass_ && main_->frame == before + 1);
}

int Player::pictureFrame() const { return onPass_ && movie_->drawnByFrameAlone() && main_->frame >= 0 ? main_->frame : -1; }

double Player::frameInterval() const
{
    double fps = movie_->frameRate();
    // The negated test also catches NaN. Rates at or below 0.01 fall back to 12 fps, and the 120
    // fps cap keeps the interval at 8.33 ms or more. For example, 24 fps gives 41.67 ms.
    if (!(fps > 0.01))
        fps = 12;
    return 1000.0 / std::min(fps, 120.0);
}

int Player::advanceBy(double ms)
{
    const double interval = frameInterval();
    clock_ += std::max(0.0, ms);
    int played = 0;
    // At 24 fps, a 500 ms stall adds 500 to the clock. Five ticks leave 291.7, which is still at
    // least one interval, so the clock is zeroed and 5 is returned.
    while (clock_ >= interval && played < 5) {
        tick();
        clock_ -= interval;
        ++played;
    }
    if (clock_ >= interval)
        clock_ = 0; // stalled: skip ahead instead of racing
    return played;
}

QTransform Player::stageTransform(const QRectF& movieRect, const QRectF& viewport, ScaleMode mode)
{
    const double w = movieRect.width(), h = movieRect.height();
    if (w <= 0 || h <= 0)
        return {};
    double sx = viewport.width() / w, sy = viewport.height() / h;
    // ShowAll fits the whole movie with one scale, NoBorder fills the viewport and crops, ExactFit
    // stretches each axis, and NoScale draws one twip as 1/20 pixel.
    switch (mode) {
    case ScaleMode::ShowAll:
        sx = sy = std::min(sx, sy);
        break;
    case ScaleMode::NoBorder:
        sx = sy = std::max(sx, sy);
        break;
    case ScaleMode::ExactFit:
        break;
    case ScaleMode::NoScale:
        sx = sy = 1 / 20.0;
        break;
    }
    QTransform t;
    // The steps apply in reverse order: move movieRect's corner to the origin, scale, then centre.
    // For example, 11000x8000 twips in a 550x550 viewport under ShowAll gives a scale of 0.05, a
    // height of 400 px and a top offset of 75.
    t.translate(viewport.left() + (viewport.width() - w * sx) / 2, viewport.top() + (viewport.height() - h * sy) / 2);
    t.scale(sx, sy);
    t.translate(-movieRect.left(), -movieRect.top());
    return t;
}

void Player::render(QPainter& painter, const QRectF& viewport, ScaleMode mode, bool antialias) const
{
    if (!movie_->isValid())
        return;
    painter.save();
    painter.setClipRect(viewport, Qt::IntersectClip);
    painter.fillRect(viewport, movie_->background());
    const QTransform stage = stageTransform(movie_->frameRect(), viewport, mode);
    // This is the visible part of the stage in device pixels. The second clip keeps drawing out of
    // the letterbox margins, which show only the background.
    const QRectF shown = stage.mapRect(movie_->frameRect()).intersected(viewport);
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, antialias);
    painter.setPen(Qt::NoPen);
    // The nested call paints onto a QImage, so it takes the direct path below and never recurses
    // again. The viewport is shifted so the area's corner lands at the image origin.
    // resetTransform then lets drawImage place the result in device pixels.
    if (movie_->hasEffects() && painter.device()->devType() != QInternal::Image) {
        // Filters and blend modes read back what is drawn: they are worked
        // out on an image, which is then shown.
        const QRect area = viewport.toAlignedRect();
        QImage img = transparentImage(area.size());
        // If the image cannot be made, only the background is drawn.
        if (!img.isNull()) {
            QPainter ip(&img);
            render(ip, viewport.translated(-area.topLeft()), mode, antialias);
            ip.end();
            painter.resetTransform();
            painter.drawImage(area.topLeft(), img);
        }
        painter.restore();
        return;
    }
    // Filter sizes follow the stage's scale on the device only.
    const QPointF filterScale(std::abs(stage.m11()) * 20, std::abs(stage.m22()) * 20);
    // A single 8 MiB budget, passed by pointer, is shared by every effect drawn in this call.
    std::int64_t effectBudget = 8ll << 20;
    Painter{painter, *movie_, filterScale, false, &effectBudget, painter.transform().mapRect(shown)}.drawList(
        *main_, stage, ColorTransform(), 0);
    painter.restore();
}

QImage Player::renderImage(const QSize& size, ScaleMode mode, bool antialias) const
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A null image, for example one of zero size, is returned as it is.
    if (img.isNull())
        return img;
    // The image starts transparent, so an invalid movie yields a transparent picture.
    img.fill(Qt::transparent);
    QPainter p(&img);
    render(p, QRectF(QPointF(0, 0), QSizeF(size)), mode, antialias);
    p.end();
    return img;
}

} // namespace zv::swf
