#include "platform/media/SoundPlayer.h"

#include "platform/media/MovieSound.h"
#include "platform/media/SoundFile.h"
#include "platform/system/Paths.h"

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zv {

SoundPlayer& soundPlayer()
{
    if (SoundPlayer* standIn = ScopedOverride<SoundPlayer>::current())
        return *standIn;
    // Never destroyed: its thread ends with the process.
    static OutputSoundPlayer* real = new OutputSoundPlayer;
    return *real;
}

QString defaultSoundPath()
{
    return paths::resolveCaseInsensitive(paths::programFolder() + QStringLiteral("suoni/predefinito.wav"));
}

// The decoding thread, started at the first sound. Only the newest request
// waits: one asked before it would be cut off at once anyway.
struct OutputSoundPlayer::Decoder {
    struct Request {
        quint64 id;
        QString path, fallback;
    };

    explicit Decoder(OutputSoundPlayer& owner) : owner_(owner), thread_([this] { run(); }) {}
    ~Decoder()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join(); // a decoding is bounded by the size of the file
    }

    void ask(Request r)
    {
        {
            std::lock_guard lock(mutex_);
            next_ = std::move(r);
        }
        wake_.notify_one();
    }

    void setHook(std::function<void()> hook)
    {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }

private:
    void run()
    {
        for (;;) {
            Request r;
            std::function<void()> hook;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || next_; });
                if (quit_)
                    return;
                r = std::move(*next_);
                next_.reset();
                hook = hook_;
            }
            if (hook)
                hook();
            QString source = r.path;
            std::optional<swf::Pcm> pcm = decodeSoundFile(source);
            if (!pcm) {
                source = r.fallback;
                pcm = decodeSoundFile(source);
            }
            std::shared_ptr<const swf::Pcm> sound;
            if (pcm)
                sound = std::make_shared<const swf::Pcm>(std::move(*pcm));
            else
                source.clear();
            // Queued to the window's thread; dropped if the player is gone.
            QMetaObject::invokeMethod(
                &owner_.receiver_, [owner = &owner_, id = r.id, source, sound] { owner->deliver(id, source, sound); },
                Qt::QueuedConnection);
        }
    }

    OutputSoundPlayer& owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> next_;
    std::function<void()> hook_;
    bool quit_ = false;
    std::thread thread_; // last: started once the rest stands
};

OutputSoundPlayer::OutputSoundPlayer() = default;

OutputSoundPlayer::~OutputSoundPlayer()
{
    decoder_.reset(); // its thread ends before the receiver goes
}

void OutputSoundPlayer::play(const QString& path)
{
    ++asked_;
    movieSoundOutput().stopSound();
    if (!decoder_)
        decoder_ = std::make_unique<Decoder>(*this);
    decoder_->ask({asked_, path, defaultSoundPath()});
}

void OutputSoundPlayer::setBeforeDecoding(std::function<void()> hook)
{
    if (!decoder_)
        decoder_ = std::make_unique<Decoder>(*this);
    decoder_->setHook(std::move(hook));
}

void OutputSoundPlayer::deliver(quint64 request, const QString& source, std::shared_ptr<const swf::Pcm> sound)
{
    if (request != asked_)
        return; // a newer sound has cut this one off
    current_ = source;
    if (!sound)
        return;
    ++played_;
    movieSoundOutput().playSound(std::move(sound));
}

} // namespace zv
