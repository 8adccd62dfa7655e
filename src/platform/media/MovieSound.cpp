#include "platform/media/MovieSound.h"

#include "platform/media/MovieSoundDevice.h"
#include "platform/system/ProgramModule.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// The limiter's gain comes back to 1 with a time constant of 200 ms.
const float release = 1.f - std::exp(-1.f / (0.2f * float(MovieSoundOutput::rate)));

} // namespace

MovieSoundOutput::MovieSoundOutput() : sound_(std::make_shared<swf::SoundMixer>()) {}

void MovieSoundOutput::join(std::shared_ptr<swf::SoundMixer> movie)
{
    {
        std::lock_guard lock(mutex_);
        if (!movie || std::find(movies_.begin(), movies_.end(), movie) != movies_.end())
            return;
        movies_.push_back(std::move(movie));
    }
    openIfClosed();
}

void MovieSoundOutput::leave(const swf::SoundMixer* movie)
{
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(movies_.begin(), movies_.end(), [&](const auto& m) { return m.get() == movie; });
        if (it == movies_.end())
            return;
        movies_.erase(it);
    }
    closeWhenSilent();
}

std::size_t MovieSoundOutput::joined() const
{
    std::lock_guard lock(mutex_);
    return movies_.size();
}

void MovieSoundOutput::playSound(std::shared_ptr<const swf::Pcm> sound)
{
    sound_->stopAll();
    if (!sound || sound->frames() == 0 || sound->rate <= 0)
        return;
    swf::SoundEvent start;
    start.kind = swf::SoundEvent::Start;
    start.pcm = sound;
    sound_->apply(start);
    if (open_)
        dropQueued();
    openIfClosed();
    soundEndsIn(int(std::ceil(double(sound->frames()) * 1000.0 / sound->rate)));
}

void MovieSoundOutput::stopSound() { sound_->stopAll(); }

bool MovieSoundOutput::soundPlaying() const { return sound_->sounding(); }

void MovieSoundOutput::openIfClosed()
{
    if (open_)
        return;
    {
        std::lock_guard lock(mutex_);
        gain_ = 1.f;
    }
    open_ = true;
    open();
}

void MovieSoundOutput::closeWhenSilent()
{
    // Outside the lock: closing may wait for a mix that takes it.
    if (open_ && joined() == 0 && !soundPlaying()) {
        open_ = false;
        close();
    }
}

void MovieSoundOutput::render(std::int16_t* out, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    mix_.assign(frames * 2, 0.f);
    for (const auto& m : movies_)
        m->mixInto(mix_.data(), frames);
    sound_->mixInto(mix_.data(), frames);
    limit(out, frames);
}

void MovieSoundOutput::limit(std::int16_t* out, std::size_t frames)
{
    // Unity gain while the mix stays under the ceiling; a frame that would
    // pass it lowers the gain at once to just reach it, and the gain comes
    // back slowly, so the limiter follows the loud passage, not each wave.
    for (std::size_t k = 0; k < frames; ++k) {
        const float l = mix_[2 * k], r = mix_[2 * k + 1];
        gain_ += (1.f - gain_) * release;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * gain_ > ceiling)
            gain_ = ceiling / peak;
        out[2 * k] = std::int16_t(std::clamp(std::lround(l * gain_), -32767L, 32767L));
        out[2 * k + 1] = std::int16_t(std::clamp(std::lround(r * gain_), -32767L, 32767L));
    }
}

MovieSoundOutput& movieSoundOutput()
{
    if (MovieSoundOutput* standIn = ScopedOverride<MovieSoundOutput>::current())
        return *standIn;
    static QtMovieSoundOutput* real = new QtMovieSoundOutput; // never destroyed
    return *real;
}

QtMovieSoundOutput::QtMovieSoundOutput() = default;

QtMovieSoundOutput::~QtMovieSoundOutput() { shutDown(); }

void QtMovieSoundOutput::onAudioThread(std::function<void()> step)
{
    if (!thread_) {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("audio"));
        context_ = new QObject;
        context_->moveToThread(thread_);
        thread_->start();
        // The device closes before the application's objects go.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, &timers_, [this] { shutDown(); });
    }
    // Steps run in the order they were asked for.
    QMetaObject::invokeMethod(context_, std::move(step), Qt::QueuedConnection);
}

void QtMovieSoundOutput::open()
{
    onAudioThread([this] {
        if (!device_)
            device_ = openMovieSoundDevice([this](std::int16_t* out, std::size_t frames) { render(out, frames); });
        deviceOpen_ = device_ != nullptr;
    });
}

void QtMovieSoundOutput::dropQueued()
{
    onAudioThread([this] {
        if (device_)
            device_->dropQueued();
    });
}

void QtMovieSoundOutput::close()
{
    if (thread_)
        onAudioThread([this] {
            device_.reset();
            deviceOpen_ = false;
        });
}

void QtMovieSoundOutput::shutDown()
{
    if (!thread_)
        return;
    // The one wait for audio on the window's thread: at the end of the run.
    QMetaObject::invokeMethod(
        context_, [this] { device_.reset(); }, Qt::BlockingQueuedConnection);
    deviceOpen_ = false;
    thread_->quit();
    thread_->wait();
    delete context_;
    delete thread_;
    context_ = nullptr;
    thread_ = nullptr;
}

void QtMovieSoundOutput::soundEndsIn(int ms) { closeAfter(ms + lingerMs, ++soundsStarted_); }

void QtMovieSoundOutput::closeAfter(int ms, int sound)
{
    // The device pulls ahead of what is heard, and a pick soon after a
    // sound is heard at once only on a device still open: the device
    // closes a while after the last sound is over, unless it started late;
    // then look again. Only the last sound's wait closes it.
    QTimer::singleShot(ms, &timers_, [this, sound] {
        if (sound != soundsStarted_)
            return;
        if (soundPlaying())
            closeAfter(lingerMs, sound);
        else
            closeWhenSilent();
    });
}

std::unique_ptr<MovieSoundDevice> openMovieSoundDevice(MovieSoundRender render)
{
    using Open = MovieSoundDevice* (*)(const MovieSoundRender*);
    const auto open = reinterpret_cast<Open>(programModuleFunction(QStringLiteral("brivale_audio"), "zvOpenMovieSoundDevice"));
    return open ? std::unique_ptr<MovieSoundDevice>(open(&render)) : nullptr;
}

} // namespace zv
