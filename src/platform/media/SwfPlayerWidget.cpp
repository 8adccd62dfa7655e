#include "platform/media/SwfPlayerWidget.h"

#include "platform/media/BrokenPicture.h"
#include "platform/media/MovieSound.h"

#include <QPainter>

#include <cmath>

namespace zv {

SwfPlayerWidget::SwfPlayerWidget(QWidget* parent) : QWidget(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SwfPlayerWidget::onTimer);
}

SwfPlayerWidget::~SwfPlayerWidget() { silence(); }

void SwfPlayerWidget::setMovie(const QString& path)
{
    silence();
    path_ = path;
    player_.reset();
    if (!path.isEmpty()) {
        auto movie = swf::Movie::load(path);
        if (movie->isValid()) {
            player_ = std::make_unique<swf::Player>(movie);
            player_->setLoop(loop_);
            if (!playing_)
                player_->stop();
        }
    }
    clock_.restart();
    updateTimer();
    updateSound();
    update();
}

void SwfPlayerWidget::play() { setPlaying(true); }

void SwfPlayerWidget::stop() { setPlaying(false); }

void SwfPlayerWidget::stopPlay()
{
    playing_ = false;
    if (player_)
        player_->rewind();
    updateTimer();
    updateSound();
    update();
}

void SwfPlayerWidget::setPlaying(bool playing)
{
    playing_ = playing;
    if (player_) {
        if (playing) {
            // A movie that stopped on its last frame without looping starts again.
            if (!player_->isPlaying() && !loop_ && player_->currentFrame() == player_->frameCount() - 1)
                player_->rewind();
            player_->play();
        } else {
            player_->stop();
        }
    }
    clock_.restart();
    updateTimer();
    updateSound();
}

bool SwfPlayerWidget::isPlaying() const { return player_ && player_->isPlaying(); }
int SwfPlayerWidget::currentFrame() const { return player_ ? player_->currentFrame() : 0; }
int SwfPlayerWidget::frameCount() const { return player_ ? player_->frameCount() : 0; }

void SwfPlayerWidget::setLoop(bool loop)
{
    loop_ = loop;
    if (player_)
        player_->setLoop(loop);
}

void SwfPlayerWidget::setScaleMode(swf::ScaleMode mode)
{
    scale_ = mode;
    update();
}

void SwfPlayerWidget::setQuality(Quality q)
{
    quality_ = q;
    update();
}

std::optional<swf::ScaleMode> SwfPlayerWidget::scaleModeFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"showall")
        return swf::ScaleMode::ShowAll;
    if (n == u"noborder")
        return swf::ScaleMode::NoBorder;
    if (n == u"exactfit")
        return swf::ScaleMode::ExactFit;
    if (n == u"noscale")
        return swf::ScaleMode::NoScale;
    return std::nullopt;
}

std::optional<SwfPlayerWidget::Quality> SwfPlayerWidget::qualityFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"low" || n == u"autolow")
        return Quality::Low;
    if (n == u"medium")
        return Quality::Medium;
    if (n == u"high" || n == u"autohigh")
        return Quality::High;
    if (n == u"best")
        return Quality::Best;
    return std::nullopt;
}

int SwfPlayerWidget::advance(double ms)
{
    if (!player_)
        return 0;
    int played = player_->advanceBy(ms);
    if (played > 0)
        update();
    if (heardOn_)
        sound_->apply(player_->takeSoundEvents());
    if (!player_->isAnimating())
        updateTimer();
    return played;
}

void SwfPlayerWidget::onTimer()
{
    double elapsed = double(clock_.nsecsElapsed()) / 1e6;
    clock_.restart();
    advance(elapsed);
}

void SwfPlayerWidget::updateTimer()
{
    // Only a visible movie that can change its picture costs timer ticks.
    bool run = player_ && isVisible() && player_->isAnimating();
    if (run) {
        timer_.setInterval(std::max(1, int(std::ceil(player_->frameInterval()))));
        if (!timer_.isActive()) {
            clock_.restart();
            timer_.start();
        }
    } else {
        timer_.stop();
    }
}

void SwfPlayerWidget::updateSound()
{
    const bool heard = player_ && playing_ && isVisible() && player_->movie().hasSound();
    if (!heard) {
        silence();
        return;
    }
    if (heardOn_)
        return;
    if (!sound_)
        sound_ = std::make_shared<swf::SoundMixer>();
    heardOn_ = &movieSoundOutput();
    heardOn_->join(sound_);
    player_->setSoundLive(true);
    sound_->apply(player_->takeSoundEvents());
}

void SwfPlayerWidget::silence()
{
    if (!heardOn_)
        return;
    if (player_)
        player_->setSoundLive(false);
    sound_->stopAll();
    heardOn_->leave(sound_.get());
    heardOn_ = nullptr;
}

void SwfPlayerWidget::showEvent(QShowEvent*)
{
    updateTimer();
    updateSound();
}

void SwfPlayerWidget::hideEvent(QHideEvent*)
{
    timer_.stop();
    silence();
}

void SwfPlayerWidget::paintEvent(QPaintEvent*)
{
    if (!player_) {
        // A movie that cannot be loaded shows the broken-picture mark on the
        // control's background; no movie at all shows the background only.
        if (!path_.isEmpty()) {
            QPainter p(this);
            drawBrokenPicture(p, rect(), palette().color(backgroundRole()));
        }
        return;
    }
    QPainter p(this);
    player_->render(p, QRectF(rect()), scale_, quality_ != Quality::Low);
}

} // namespace zv
