// The sound output's module: the program's audio device, a playback stream
// of the sound server (PulseAudio, or PipeWire through its PulseAudio
// service). The server asks for samples on its client thread; they are
// rendered from the mix there, as many as it asks, so a late thread
// catches up at once. A quarter of a second is kept queued, so that a busy
// machine may hold that thread that long without a gap; what is queued is
// dropped when a new sound starts, so that it is heard at once.
#include "platform/media/MovieSoundDevice.h"

#include <QCoreApplication>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace zv {
namespace {

constexpr int rate = 44100;
constexpr pa_usec_t queued = 250 * 1000; // what the server keeps ahead of what is heard

class PulseSoundDevice : public MovieSoundDevice {
public:
    explicit PulseSoundDevice(MovieSoundRender render) : render_(std::move(render)) {}
    ~PulseSoundDevice() override { shut(); }

    bool open()
    {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_)
            return false;
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Zirvano");
        if (!context_)
            return false;
        pa_context_set_state_callback(context_, &PulseSoundDevice::signal, loop_);
        // No server started on the program's behalf: without one it is silent.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        pa_threaded_mainloop_lock(loop_);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_unlock(loop_);
            return false;
        }
        started_ = true;
        const bool ok = waitContext() && connectStream();
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

    void dropQueued() override
    {
        if (!stream_)
            return;
        pa_threaded_mainloop_lock(loop_);
        // The server asks again for what it dropped; the mix fills it from
        // the new sound's start.
        if (pa_operation* o = pa_stream_flush(stream_, nullptr, nullptr))
            pa_operation_unref(o);
        pa_threaded_mainloop_unlock(loop_);
    }

private:
    static void signal(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
    static void streamSignal(pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
    static void write(pa_stream* s, std::size_t bytes, void* self) { static_cast<PulseSoundDevice*>(self)->feed(s, bytes); }

    // Under the loop's lock.
    bool waitContext()
    {
        for (;;) {
            const pa_context_state_t st = pa_context_get_state(context_);
            if (st == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(st))
                return false;
            pa_threaded_mainloop_wait(loop_);
        }
    }

    bool connectStream()
    {
        const pa_sample_spec format{PA_SAMPLE_S16LE, rate, 2};
        stream_ = pa_stream_new(context_, "Zirvano", &format, nullptr);
        if (!stream_)
            return false;
        pa_stream_set_state_callback(stream_, &PulseSoundDevice::streamSignal, loop_);
        pa_stream_set_write_callback(stream_, &PulseSoundDevice::write, this);
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(queued, &format));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            return false;
        for (;;) {
            const pa_stream_state_t st = pa_stream_get_state(stream_);
            if (st == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(st))
                return false;
            pa_threaded_mainloop_wait(loop_);
        }
    }

    // On the loop's thread: the server asks for `bytes`.
    void feed(pa_stream* s, std::size_t bytes)
    {
        while (bytes >= 4) {
            void* data = nullptr;
            std::size_t n = bytes;
            if (pa_stream_begin_write(s, &data, &n) < 0 || !data || n < 4)
                return;
            n -= n % 4;
            render_(static_cast<std::int16_t*>(data), n / 4);
            if (pa_stream_write(s, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            bytes -= n;
        }
    }

    void shut()
    {
        if (loop_ && started_)
            pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        if (loop_) {
            if (started_) {
                pa_threaded_mainloop_unlock(loop_);
                pa_threaded_mainloop_stop(loop_);
            }
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    MovieSoundRender render_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool started_ = false;
};

} // namespace
} // namespace zv

extern "C" Q_DECL_EXPORT zv::MovieSoundDevice* zvOpenMovieSoundDevice(const zv::MovieSoundRender* render)
{
    if (!render || !QCoreApplication::instance())
        return nullptr;
    auto* device = new zv::PulseSoundDevice(*render);
    if (!device->open()) {
        delete device; // no server: the movies play silently
        return nullptr;
    }
    return device;
}
