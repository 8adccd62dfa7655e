#include "platform/media/SwfFlashPlayer.h"

namespace zv {

SwfFlashPlayer::SwfFlashPlayer(QWidget* parent) : widget_(new SwfPlayerWidget(parent)) {}

// The widget may still have an event on its way (a paint, a timer, a key the
// window is delivering): it stops at once and goes when the event loop is
// free of it.
SwfFlashPlayer::~SwfFlashPlayer()
{
    if (!widget_)
        return;
    widget_->setPlaying(false);
    widget_->hide();
    widget_->deleteLater();
}

void SwfFlashPlayer::setMovie(const QString& path)
{
    if (!widget_)
        return;
    widget_->setPlaying(false);
    widget_->setMovie(path);
}

void SwfFlashPlayer::play()
{
    if (widget_)
        widget_->play();
}

void SwfFlashPlayer::stop()
{
    if (widget_)
        widget_->stop();
}

void SwfFlashPlayer::stopPlay()
{
    if (widget_)
        widget_->stopPlay();
}

void SwfFlashPlayer::setLoop(bool loop)
{
    if (widget_)
        widget_->setLoop(loop);
}

void SwfFlashPlayer::setQuality(const QString& name)
{
    if (auto q = SwfPlayerWidget::qualityFromName(name); q && widget_)
        widget_->setQuality(*q);
}

void SwfFlashPlayer::setScale(const QString& name)
{
    if (auto s = SwfPlayerWidget::scaleModeFromName(name); s && widget_)
        widget_->setScaleMode(*s);
}

void installSwfFlashPlayer()
{
    setFlashPlayerFactory([](QWidget* parent) { return std::make_unique<SwfFlashPlayer>(parent); });
}

} // namespace zv
