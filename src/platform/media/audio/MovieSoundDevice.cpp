// The sound output's module: the program's audio device over QAudioSink, in
// pull mode.
#include "platform/media/MovieSoundDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

namespace zv {
namespace {

constexpr int rate = 44100;

// What the device pulls: the mix, never running dry.
class MixSource : public QIODevice {
public:
    MixSource(MovieSoundRender render, QObject* parent) : QIODevice(parent), render_(std::move(render)) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 frames = max / 4;
        if (frames <= 0)
            return 0;
        render_(reinterpret_cast<std::int16_t*>(data), std::size_t(frames));
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    MovieSoundRender render_;
};

class QAudioSinkDevice : public MovieSoundDevice {
public:
    QAudioSinkDevice(const QAudioDevice& device, const QAudioFormat& format, MovieSoundRender render)
        : sink_(new QAudioSink(device, format))
    {
        sink_->setBufferSize(rate * 4 / 10);   // 100 ms
        auto* source = new MixSource(std::move(render), sink_);
        source->open(QIODevice::ReadOnly);
        sink_->start(source);
    }
    ~QAudioSinkDevice() override
    {
        sink_->stop();
        delete sink_;              // takes its source with it
    }

private:
    QAudioSink* sink_;             // on the thread that opened it, which also closes it
};

} // namespace
} // namespace zv

extern "C" Q_DECL_EXPORT zv::MovieSoundDevice* zvOpenMovieSoundDevice(const zv::MovieSoundRender* render)
{
    if (!render || !QCoreApplication::instance())
        return nullptr;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;            // no device: the movies play silently
    QAudioFormat format;
    format.setSampleRate(zv::rate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return nullptr;
    return new zv::QAudioSinkDevice(device, format, *render);
}
