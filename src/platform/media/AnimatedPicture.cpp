#include "platform/media/AnimatedPicture.h"

#include "platform/forms/PaintNow.h"
#include "platform/forms/PictureAnimation.h"
#include "platform/media/GifFrames.h"
#include "platform/system/Paths.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zv {

namespace {

qint64 sharedNow()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

// The steps of every running picture on one timer, made on demand and kept
// by the application: it wakes the program when the earliest step is due,
// and every picture whose step is due by then steps in that pass; the
// frames they move on to are painted together at its end, straight into
// the window where nothing stands over them. The pictures of a board,
// whose steps fall on the same beats, cost one wake-up a step, not one
// each.
class StepClock : public QObject {
public:
    static StepClock* get(bool make)
    {
        static QPointer<StepClock> clock;
        if (!clock && make && QCoreApplication::instance())
            clock = new StepClock;
        return clock;
    }
    void schedule(AnimatedPicture* p)
    {
        if (std::find(pictures_.begin(), pictures_.end(), p) == pictures_.end())
            pictures_.push_back(p);
        if (!ticking && (!timer_.isActive() || p->due_ < armedFor_))
            arm();
    }
    void cancel(AnimatedPicture* p)
    {
        pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), p), pictures_.end());
        if (pictures_.empty())
            timer_.stop();
    }
    static inline int wakeUps = 0;

    // A tick under way: the frames its steps move on to are painted at its end.
    bool ticking = false;
    std::vector<PaintPart> stepped;

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != timer_.timerId()) {
            QObject::timerEvent(event);
            return;
        }
        ++wakeUps;
        timer_.stop();
        // A timer may wake within the millisecond before the one it was set for.
        const qint64 now = sharedNow() + 1;
        std::vector<QPointer<AnimatedPicture>> due;
        for (AnimatedPicture* p : pictures_)
            if (p->due_ <= now)
                due.emplace_back(p);
        ticking = true;
        for (const QPointer<AnimatedPicture>& p : due)
            if (p && p->stepDue_ && p->due_ <= now)
                p->takeStep();
        ticking = false;
        paintNow(std::exchange(stepped, {}),
                 [](QWidget& w, QPainter& painter) { static_cast<AnimatedPicture&>(w).paintPicture(painter); });
        arm();
    }

private:
    StepClock() : QObject(QCoreApplication::instance()) {}

    void arm()
    {
        if (pictures_.empty()) {
            timer_.stop();
            return;
        }
        armedFor_ =
            (*std::min_element(pictures_.begin(), pictures_.end(), [](const AnimatedPicture* a, const AnimatedPicture* b) {
                return a->due_ < b->due_;
            }))->due_;
        timer_.start(int(std::max<qint64>(0, armedFor_ - sharedNow())), Qt::PreciseTimer, this);
    }

    std::vector<AnimatedPicture*> pictures_;
    QBasicTimer timer_;
    qint64 armedFor_ = 0;
};

AnimatedPicture::AnimatedPicture(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

AnimatedPicture::~AnimatedPicture() { cancelStep(); }

int AnimatedPicture::stepWakeUps() { return StepClock::wakeUps; }

void AnimatedPicture::cancelStep()
{
    stepDue_ = false;
    if (StepClock* clock = StepClock::get(false))
        clock->cancel(this);
}

void AnimatedPicture::setFileAnimazione(const QString& path)
{
    cancelStep();
    running_ = false;
    frames_.reset();
    current_ = -1;
    next_ = 0;
    firstPass_ = true;
    playsLeft_ = -1;
    file_ = path;
    startWhenReady_ = false;
    showFrame();
    if (path.isEmpty() || !paths::isMediaFile(path))
        return;
    takeFramesForSize();
    if (!frames_ || frames_->pending())
        return;
    current_ = 0;
    next_ = 1;
    showFrame();
    if (hidden_)
        release();
}

// The frames at the picture's size; those of a large file come later, from
// the worker that decodes them (framesArrived()).
void AnimatedPicture::takeFramesForSize()
{
    frames_ = GifFrames::of(file_, size());
    if (frames_ && frames_->pending()) {
        std::weak_ptr<GifFrames> asked = frames_;
        frames_->whenReady(this, [this, asked] {
            if (asked.lock() == frames_)
                framesArrived();
        });
    }
}

// The frames of a large file have been decoded: the picture shows its
// first frame (or the one it showed), and plays when it was started meanwhile.
void AnimatedPicture::framesArrived()
{
    if (frames_->frameCount() == 0) {
        frames_.reset();
        current_ = -1;
        running_ = startWhenReady_ = false;
        showFrame();
        return;
    }
    if (current_ < 0) {
        current_ = 0;
        next_ = 1;
    }
    showFrame();
    if (std::exchange(startWhenReady_, false))
        loadNextFrame(true);
    else if (running_ && !hidden_ && !(frames_->complete() && frames_->frameCount() == 1))
        scheduleStep(true);
    if (hidden_)
        release();
}

// Starting shows the frame after the one in view at once, then steps on
// after each frame's own delay, the first step put in step with the other
// pictures (scheduleStep).
bool AnimatedPicture::avviaAnimazione()
{
    if (!takeFramesBack())
        return false;
    if (frames_->pending()) {
        startWhenReady_ = true;
        return true;
    }
    if (!running_)
        loadNextFrame(true);
    if (hidden_)
        release();
    return true;
}

void AnimatedPicture::fermaAnimazione()
{
    if (!frames_ && !(hidden_ && current_ >= 0))
        return;
    cancelStep();
    running_ = false;
    startWhenReady_ = false;
    firstPass_ = true;
    playsLeft_ = -1;
    current_ = 0;
    next_ = 1;
    if (frames_)
        showFrame();
}

// One step: the next frame, or at the end of the frames the first one again
// as often as the file's loop count says; then the animation finishes and
// the last frame stays in view.
void AnimatedPicture::loadNextFrame(bool starting)
{
    const GifFrames::Frame* f = frames_->frame(next_);
    if (!f && !frames_->failed()) {
        if (firstPass_) {
            playsLeft_ = frames_->loopCount();
            firstPass_ = false;
        }
        if (playsLeft_ != 0) {
            if (playsLeft_ != -1)
                --playsLeft_;
            next_ = 0;
            f = frames_->frame(0);
        }
    }
    if (!f) {
        finish();
        return;
    }
    if (starting)
        running_ = true;
    const int before = current_;
    current_ = next_++;
    delay_ = f->delay;
    if (current_ != before)
        showFrame(starting ? -1 : before);
    // A picture of one frame that loops for ever has nothing more to show;
    // a hidden one waits until it is shown.
    if (running_ && !hidden_ && !(frames_->complete() && frames_->frameCount() == 1))
        scheduleStep(starting);
}

void AnimatedPicture::finish()
{
    cancelStep();
    running_ = false;
    next_ = 0;
    firstPass_ = true;
    playsLeft_ = -1;
}

void AnimatedPicture::takeStep()
{
    cancelStep();
    if (frames_ && running_)
        loadNextFrame(false);
}

QPixmap AnimatedPicture::currentFrame() const { return shown_; }

// The frames of a picture hidden after being shown, taken again when it is
// started before it is shown (and let go again once it has taken its
// step); false when there are none to take.
bool AnimatedPicture::takeFramesBack()
{
    if (!frames_ && current_ >= 0 && !file_.isEmpty())
        takeFramesForSize();
    return frames_ != nullptr;
}

void AnimatedPicture::release()
{
    cancelStep();
    frames_.reset();
    shown_ = QPixmap();
}

void AnimatedPicture::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    hidden_ = true;
    release();
}

// Shown again: the frames at its size, the frame it showed, and the
// animation going on from there when it ran.
void AnimatedPicture::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (!hidden_)
        return;
    hidden_ = false;
    if (!takeFramesBack() || frames_->pending())
        return;
    showFrame();
    if (running_ && !(frames_->complete() && frames_->frameCount() == 1))
        scheduleStep(true);
}

// Pictures keep in step: one that starts, or comes back into view, takes
// its next step at a multiple of its frame's delay on a clock that every
// picture shares (not sooner than half a delay from now), so pictures with
// the same delays change their frames in the same pass of the event loop
// and the window repaints them at once, whenever each was started. From
// there each step follows the file's delays, without drifting.
void AnimatedPicture::scheduleStep(bool align)
{
    const qint64 now = sharedNow();
    if (delay_ <= 0) {
        due_ = now;
    } else {
        due_ += delay_;
        if (align || due_ < now - delay_)
            due_ = (now + delay_ / 2 + delay_ - 1) / delay_ * delay_;
    }
    StepClock* clock = StepClock::get(true);
    if (!clock)
        return;
    stepDue_ = true;
    clock->schedule(this);
}

// A frame has the picture's size (give or take the pixel by which tiles of
// one board may differ) and is drawn over the whole picture; a frame without
// transparent parts covers it, so nothing beneath is drawn again when it
// changes.
void AnimatedPicture::showFrame(int steppedFrom)
{
    const GifFrames::Frame* f = frames_ && current_ >= 0 ? frames_->frame(current_) : nullptr;
    shown_ = f ? f->pixmap : QPixmap();
    const bool stretched = frames_ && frames_->size().isValid();
    setAttribute(Qt::WA_OpaquePaintEvent, stretched && !shown_.isNull() && !shown_.hasAlphaChannel());
    if (steppedFrom < 0 || shown_.isNull()) {
        update();
        return;
    }
    // A step paints again only what changed from the frame in view before.
    const QRect part = partShowing(frames_->changed(steppedFrom, current_));
    if (part.isEmpty())
        return;
    StepClock* clock = StepClock::get(false);
    if (!clock || !clock->ticking) {
        update(part);
        return;
    }
    auto it = std::find_if(clock->stepped.begin(), clock->stepped.end(), [this](const PaintPart& p) { return p.widget == this; });
    if (it == clock->stepped.end())
        clock->stepped.push_back({this, part});
    else
        it->rect |= part;
}

// Where a part of the frame in view (in the frame's coordinates) is painted
// in the picture: as paintPicture() draws it.
QRect AnimatedPicture::partShowing(const QRect& inFrame) const
{
    const QSize s = shown_.size();
    switch (fit()) {
    case Fit::Centred:
        return inFrame.translated((width() - s.width()) / 2, (height() - s.height()) / 2) & rect();
    case Fit::PixelOff: {
        QRect r = inFrame;
        if (width() > s.width() && r.right() == s.width() - 1)
            r.setRight(width() - 1);
        if (height() > s.height() && r.bottom() == s.height() - 1) { // the last row, stretched across
            r.setBottom(height() - 1);
            r.setRight(std::min(width() - 1, r.right() + 1));
        }
        return r & rect();
    }
    case Fit::Scaled:
        break;
    }
    return rect();
}

// How the frame in view is drawn over the picture: at its own size in the
// middle (the file's own size, or the picture's), as it is with its last
// column and row repeated (frames shared with a tile a pixel off this
// one's size), or scaled to the picture.
AnimatedPicture::Fit AnimatedPicture::fit() const
{
    const QSize s = shown_.size();
    if (s == size() || !frames_ || !frames_->size().isValid())
        return Fit::Centred;
    if (std::abs(s.width() - width()) <= 1 && std::abs(s.height() - height()) <= 1)
        return Fit::PixelOff;
    return Fit::Scaled;
}

void AnimatedPicture::paintEvent(QPaintEvent* event)
{
    if (shown_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    paintPicture(p);
}

void AnimatedPicture::paintPicture(QPainter& p)
{
    if (shown_.isNull())
        return;
    const QSize s = shown_.size();
    switch (fit()) {
    case Fit::Centred:
        p.drawPixmap((width() - s.width()) / 2, (height() - s.height()) / 2, shown_);
        return;
    case Fit::PixelOff:
        // Scaling a whole frame for one pixel costs several times its copy.
        p.drawPixmap(0, 0, shown_);
        if (width() > s.width())
            p.drawPixmap(QRect(s.width(), 0, 1, s.height()), shown_, QRect(s.width() - 1, 0, 1, s.height()));
        if (height() > s.height())
            p.drawPixmap(QRect(0, s.height(), width(), 1), shown_, QRect(0, s.height() - 1, s.width(), 1));
        return;
    case Fit::Scaled:
        p.drawPixmap(rect(), shown_);
        return;
    }
}

// A new size takes the frames of that size (shared with the other pictures
// of the board, which change size together) and lets the old ones go.
void AnimatedPicture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (!frames_ || event->size() == event->oldSize())
        return;
    // A file that can no longer be read keeps the frames it had.
    if (auto resized = GifFrames::of(file_, size())) {
        frames_ = std::move(resized);
        if (frames_->pending()) {
            std::weak_ptr<GifFrames> asked = frames_;
            frames_->whenReady(this, [this, asked] {
                if (asked.lock() == frames_)
                    framesArrived();
            });
        }
    }
    showFrame();
}

namespace {

// The TMaxAni control's view of the picture; the picture is a child of the
// control's parent and goes with it.
class AnimatedPictureControl : public PictureAnimation {
public:
    explicit AnimatedPictureControl(QWidget* parent) : picture_(new AnimatedPicture(parent)) {}
    QWidget* widget() override { return picture_; }
    QString fileAnimazione() const override { return picture_ ? picture_->fileAnimazione() : QString(); }
    void setFileAnimazione(const QString& path) override
    {
        if (picture_)
            picture_->setFileAnimazione(path);
    }
    bool avviaAnimazione() override { return picture_ && picture_->avviaAnimazione(); }
    void fermaAnimazione() override
    {
        if (picture_)
            picture_->fermaAnimazione();
    }
    bool running() const override { return picture_ && picture_->running(); }

private:
    QPointer<AnimatedPicture> picture_;
};

} // namespace

void installAnimatedPicture()
{
    setPictureAnimationFactory([](QWidget* parent) { return std::make_unique<AnimatedPictureControl>(parent); });
}

} // namespace zv
