// The sound output's module: a voice over QSoundEffect.
#include "platform/media/SoundVoice.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace zv {
namespace {

class QSoundEffectVoice : public SoundVoice {
public:
    QSoundEffectVoice() : effect_(new QSoundEffect(QCoreApplication::instance()))
    {
        QObject::connect(effect_, &QSoundEffect::statusChanged, effect_, [this] {
            if (effect_->status() == QSoundEffect::Error && onError)
                onError();
        });
    }
    ~QSoundEffectVoice() override { delete effect_; }

    void play(const QString& path) override
    {
        if (!effect_)
            return;
        effect_->stop();
        const QUrl url = QUrl::fromLocalFile(path);
        if (effect_->source() != url)
            effect_->setSource(url); // loads asynchronously; play() starts once loaded
        effect_->play();
    }
    QString source() const override { return effect_ ? effect_->source().toLocalFile() : QString(); }

private:
    QPointer<QSoundEffect> effect_; // a child of the application
};

} // namespace
} // namespace zv

extern "C" Q_DECL_EXPORT zv::SoundVoice* zvCreateSoundVoice() { return new zv::QSoundEffectVoice; }
