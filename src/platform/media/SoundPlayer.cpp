#include "platform/media/SoundPlayer.h"

#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zv {

SoundPlayer& soundPlayer()
{
    if (SoundPlayer* double_ = ScopedOverride<SoundPlayer>::current())
        return *double_;
    // Never destroyed: its voice goes with the application object.
    static QtSoundPlayer* real = new QtSoundPlayer;
    return *real;
}

QString defaultSoundPath()
{
    return paths::resolveCaseInsensitive(paths::programFolder() + QStringLiteral("suoni/predefinito.wav"));
}

QtSoundPlayer::QtSoundPlayer() : voice_(new QSoundEffect(QCoreApplication::instance()))
{
    // A file that turns out unplayable once loaded gives the default sound.
    QObject::connect(voice_, &QSoundEffect::statusChanged, voice_, [this] {
        if (voice_->status() != QSoundEffect::Error)
            return;
        const QString fallback = defaultSoundPath();
        if (voice_->source() != QUrl::fromLocalFile(fallback))
            start(fallback);
    });
}

QtSoundPlayer::~QtSoundPlayer() { delete voice_; }

void QtSoundPlayer::play(const QString& path)
{
    if (!voice_)
        return;
    start(paths::isMediaFile(path) && QFileInfo(path).isReadable() ? path : defaultSoundPath());
}

void QtSoundPlayer::start(const QString& path)
{
    voice_->stop();
    const QUrl url = QUrl::fromLocalFile(path);
    if (voice_->source() == url) {
        voice_->play();
        return;
    }
    voice_->setSource(url); // loads asynchronously; play() starts once loaded
    voice_->play();
}

QString QtSoundPlayer::currentSource() const { return voice_ ? voice_->source().toLocalFile() : QString(); }

} // namespace zv
