#include "platform/media/AnimatedPicture.h"

#include "platform/system/Paths.h"

#include <QMovie>
#include <QResizeEvent>

namespace zv {

AnimatedPicture::AnimatedPicture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

AnimatedPicture::~AnimatedPicture() = default;

void AnimatedPicture::setFileAnimazione(const QString& path)
{
    if (movie_) {
        movie_->stop();
        delete movie_;
        movie_ = nullptr;
    }
    file_ = path;
    clear();
    if (path.isEmpty() || !paths::isMediaFile(path))
        return;
    movie_ = new QMovie(path, QByteArray(), this);
    if (!movie_->isValid()) {
        delete movie_;
        movie_ = nullptr;
        return;
    }
    connect(movie_, &QMovie::frameChanged, this, [this] { showFrame(); });
    movie_->jumpToFrame(0);
    showFrame();
}

bool AnimatedPicture::avviaAnimazione()
{
    if (!movie_)
        return false;
    if (movie_->state() != QMovie::Running)
        movie_->start();
    return true;
}

void AnimatedPicture::fermaAnimazione()
{
    if (movie_) {
        movie_->stop();
        movie_->jumpToFrame(0);
        showFrame();
    }
}

bool AnimatedPicture::running() const { return movie_ && movie_->state() == QMovie::Running; }

QPixmap AnimatedPicture::currentFrame() const { return movie_ ? movie_->currentPixmap() : QPixmap(); }

void AnimatedPicture::showFrame()
{
    const QPixmap frame = currentFrame();
    if (frame.isNull() || width() <= 0 || height() <= 0) {
        setPixmap(frame);
        return;
    }
    setPixmap(frame.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void AnimatedPicture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFrame();
}

} // namespace zv
