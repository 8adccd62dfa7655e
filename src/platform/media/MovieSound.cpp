#include "platform/media/MovieSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>

namespace zv {

void MovieSoundOutput::join(std::shared_ptr<swf::SoundMixer> movie)
{
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (!movie || std::find(movies_.begin(), movies_.end(), movie) != movies_.end())
            return;
        first = movies_.empty();
        movies_.push_back(std::move(movie));
    }
    if (first)
        open();
}

void MovieSoundOutput::leave(const swf::SoundMixer* movie)
{
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(movies_.begin(), movies_.end(), [&](const auto& m) { return m.get() == movie; });
        if (it == movies_.end())
            return;
        movies_.erase(it);
        last = movies_.empty();
    }
    // Outside the lock: closing may wait for a mix that takes it.
    if (last)
        close();
}

std::size_t MovieSoundOutput::joined() const
{
    std::lock_guard lock(mutex_);
    return movies_.size();
}

void MovieSoundOutput::render(std::int16_t* out, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    mix_.assign(frames * 2, 0.f);
    for (const auto& m : movies_)
        m->mixInto(mix_.data(), frames);
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::int16_t(std::clamp(std::lround(mix_[i]), -32768L, 32767L));
}

MovieSoundOutput& movieSoundOutput()
{
    if (MovieSoundOutput* double_ = ScopedOverride<MovieSoundOutput>::current())
        return *double_;
    static QtMovieSoundOutput* real = new QtMovieSoundOutput;   // never destroyed
    return *real;
}

namespace {

// What the audio device pulls: the mix, for as long as it is open.
class MixSource : public QIODevice {
public:
    MixSource(MovieSoundOutput& output, QObject* parent) : QIODevice(parent), output_(output) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 frames = max / 4;
        if (frames <= 0)
            return 0;
        output_.render(reinterpret_cast<std::int16_t*>(data), std::size_t(frames));
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    MovieSoundOutput& output_;
};

} // namespace

QtMovieSoundOutput::~QtMovieSoundOutput() { close(); }

void QtMovieSoundOutput::open()
{
    if (sink_ || !QCoreApplication::instance())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;                    // no device: the movies play silently
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    sink_ = new QAudioSink(device, format, QCoreApplication::instance());
    sink_->setBufferSize(rate * 4 / 10);   // 100 ms
    source_ = new MixSource(*this, sink_);
    source_->open(QIODevice::ReadOnly);
    sink_->start(source_);
}

void QtMovieSoundOutput::close()
{
    if (!sink_)
        return;
    sink_->stop();
    delete sink_.data();           // takes its source with it
}

} // namespace zv
