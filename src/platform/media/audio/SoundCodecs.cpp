// The sound decoders of the audio module (SwfSoundCodec.h): MPEG audio
// through libmpg123, WAVE files through libsndfile.
#include "platform/swf/SwfSoundCodec.h"

#include <QtGlobal>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace zv::swf {
namespace {

// --- MP3 -------------------------------------------------------------------------

class Mpg123Codec : public Mp3Codec {
public:
    // Only a codec that got a handle from open() has a feed to close and a handle to free; a codec
    // whose mpg123_new failed holds none.
    ~Mpg123Codec() override
    {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }

    // Sets up the library once per process, with call_once so codecs opened on several threads at
    // once still run mpg123_init a single time. It then makes a quiet handle that gives only
    // signed 16-bit output, mono or stereo, at any rate the library lists, and puts it in feed
    // mode, where bytes come in through feed() rather than from a file. Returns false if the
    // handle or feed mode fails.
    bool open()
    {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int err = MPG123_OK;
        handle_ = mpg123_new(nullptr, &err);
        if (!handle_)
            return false;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // The movie says how many samples to skip and to play; the library
        // must not trim on its own.
        mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        // All formats are cleared first, so only the ones added by the loop below are allowed.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        std::size_t count = 0;
        mpg123_rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        return mpg123_open_feed(handle_) == MPG123_OK;
    }

    // Only queues the compressed bytes in the library; decoding happens in read().
    bool feed(const unsigned char* data, std::size_t size) override { return mpg123_feed(handle_, data, size) == MPG123_OK; }

    // `bytes` and `done` count bytes, not samples. OK means samples were written to out.
    // NEW_FORMAT means the caller should ask format() first. Any other result, including a need
    // for more data, becomes Stop.
    Read read(std::int16_t* out, std::size_t bytes, std::size_t& done) override
    {
        done = 0;
        switch (mpg123_read(handle_, out, bytes, &done)) {
        case MPG123_OK:
            return Read::Samples;
        case MPG123_NEW_FORMAT:
            return Read::NewFormat;
        default:
            return Read::Stop;
        }
    }

    // Zeroed first, so a failed query leaves a rate and channel count of 0.
    void format(long& rate, int& channels) override
    {
        int encoding = 0;
        rate = 0;
        channels = 0;
        mpg123_getformat(handle_, &rate, &channels, &encoding);
    }

private:
    mpg123_handle* handle_ = nullptr;
};

// --- WAVE --------------------------------------------------------------------------

// libsndfile reads from the bytes in memory.
struct Memory {
    // Must outlive the SNDFILE that reads through it; memorySeek keeps pos within 0..size.
    const QByteArray* bytes;
    sf_count_t pos = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<Memory*>(user)->bytes->size(); }

// Returns the new position, clamped to the data. On 100 bytes, offset -10 from SEEK_END gives 90;
// 150 gives 100; a negative target gives 0.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = m->bytes->size();
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += m->pos;
    else if (whence == SEEK_END)
        to += size;
    m->pos = std::clamp<sf_count_t>(to, 0, size);
    return m->pos;
}

sf_count_t memoryRead(void* ptr, sf_count_t count, void* user)
{
    auto* m = static_cast<Memory*>(user);
    // Copies only what is left: with size 100, pos 90 and count 64, 10 bytes are copied. A
    // negative count copies none.
    const sf_count_t n = std::clamp<sf_count_t>(m->bytes->size() - m->pos, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(ptr, m->bytes->constData() + m->pos, std::size_t(n));
    m->pos += n;
    return n;
}

// Writing is refused: the file is opened read-only.
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<Memory*>(user)->pos; }

// The samples of a WAVE file libsndfile reads, of one channel or more (a
// file of more keeps its first two), within maxSoundFrames at 44.1 kHz.
bool decodeWave(const QByteArray& bytes, Pcm& out)
{
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    Memory memory{&bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file)
        return false;
    bool ok = false;
    // Other containers that libsndfile reads are refused, and so are channel counts and rates
    // outside these bounds.
    const int type = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX;
    const bool sane = info.channels >= 1 && info.channels <= 64 && info.samplerate >= 1000 && info.samplerate <= 384000;
    // The length after conversion to 44.1 kHz must also fit the limit. For example, 22050 frames
    // at 11025 Hz become 88200.
    const double at44 = sane ? double(info.frames) * 44100.0 / info.samplerate : 0;
    const auto most = sf_count_t(limits::maxSoundFrames);
    if (wave && sane && info.frames > 0 && info.frames <= most && at44 <= double(most)) {
        const std::size_t channels = std::size_t(info.channels);
        Pcm pcm;
        pcm.rate = info.samplerate;
        pcm.channels = int(std::min<std::size_t>(channels, 2));
        const std::size_t kept = std::size_t(pcm.channels);
        pcm.samples.reserve(std::size_t(info.frames) * kept);
        // 16-bit samples come back exactly: libsndfile divides them by 32768.
        std::vector<float> block(4096 * channels);
        sf_count_t left = info.frames, got = 0;
        // Reads up to 4096 interleaved frames at a time and stops at the end or on a short read
        // that returns nothing; only the first `kept` channels of each frame are taken.
        while (left > 0 && (got = sf_readf_float(file, block.data(), std::min<sf_count_t>(left, 4096))) > 0) {
            for (std::size_t f = 0; f < std::size_t(got); ++f)
                for (std::size_t c = 0; c < kept; ++c)
                    pcm.samples.push_back(
                        std::int16_t(std::clamp(std::lround(block[f * channels + c] * 32768.f), -32768L, 32767L)));
            left -= got;
        }
        // A file that yields no samples leaves out untouched and returns false.
        if (!pcm.samples.empty()) {
            out = std::move(pcm);
            ok = true;
        }
    }
    sf_close(file);
    return ok;
}

} // namespace
} // namespace zv::swf

extern "C" Q_DECL_EXPORT zv::swf::Mp3Codec* zvOpenMp3Codec()
{
    auto codec = std::make_unique<zv::swf::Mpg123Codec>();
    // A codec whose open() fails is freed by the unique_ptr.
    return codec->open() ? codec.release() : nullptr;
}

extern "C" Q_DECL_EXPORT bool zvDecodeWave(const QByteArray* bytes, zv::swf::Pcm* out)
{
    // Null arguments give false without any decoding.
    return bytes && out && zv::swf::decodeWave(*bytes, *out);
}
