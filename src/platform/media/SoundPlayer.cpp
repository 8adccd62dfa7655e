#include "platform/media/SoundPlayer.h"

#include "platform/system/Paths.h"

#include "platform/media/SoundVoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString& path)
{
    if (!opened_) {
        opened_ = true;
        voice_ = openSoundVoice();
        // A file that turns out unplayable once loaded gives the default sound.
        if (voice_)
            voice_->onError = [this] {
                const QString fallback = defaultSoundPath();
                if (voice_->source() != fallback)
                    start(fallback);
            };
    }
    if (!voice_)
        return;
    start(paths::isMediaFile(path) && QFileInfo(path).isReadable() ? path : defaultSoundPath());
}

void QtSoundPlayer::start(const QString& path) { voice_->play(path); }

QString QtSoundPlayer::currentSource() const { return voice_ ? voice_->source() : QString(); }

// The module stands beside the program; test and benchmark programs stand
// one folder below it.
std::unique_ptr<SoundVoice> openSoundVoice()
{
    using Create = SoundVoice* (*)();
    // Loaded once and never unloaded: the voices live until the end of the run.
    static QLibrary module;
    static Create create = [] () -> Create {
        const QString here = QCoreApplication::applicationDirPath();
        for (const QString& folder : {here, here + QStringLiteral("/..")}) {
            module.setFileName(QDir(folder).filePath(QStringLiteral("brivale_audio")));
            if (module.load())
                if (auto f = reinterpret_cast<Create>(module.resolve("zvCreateSoundVoice")))
                    return f;
        }
        return nullptr;
    }();
    return create ? std::unique_ptr<SoundVoice>(create()) : nullptr;
}

} // namespace zv
