#include "platform/media/SoundFile.h"

#include "platform/system/RegularFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

namespace {

// libsndfile reads from the bytes in memory.
struct Memory {
    const QByteArray* bytes;
    sf_count_t pos = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<Memory*>(user)->bytes->size(); }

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
    const sf_count_t n = std::clamp<sf_count_t>(m->bytes->size() - m->pos, 0, std::max<sf_count_t>(count, 0));
    std::memcpy(ptr, m->bytes->constData() + m->pos, std::size_t(n));
    m->pos += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<Memory*>(user)->pos; }

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Whether the RIFF chunks up to the samples are all there and the samples
// are as long as the header says: libsndfile plays a file cut short, as far
// as it goes; the program takes it as damaged.
bool wholeWave(const QByteArray& b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return false;
    qint64 at = 12;
    while (at + 8 <= b.size()) {
        const qint64 size = le32(b, qsizetype(at + 4));
        if (b.mid(qsizetype(at), 4) == "data")
            return at + 8 + size <= b.size();
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

std::optional<swf::Pcm> decodeWave(const QByteArray& bytes)
{
    if (!wholeWave(bytes))
        return std::nullopt;
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    Memory memory{&bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file)
        return std::nullopt;
    std::optional<swf::Pcm> result;
    const int type = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX;
    const bool sane = info.channels >= 1 && info.channels <= 64 && info.samplerate >= 1000 && info.samplerate <= 384000;
    const double at44 = sane ? double(info.frames) * 44100.0 / info.samplerate : 0;
    const auto most = sf_count_t(swf::limits::maxSoundFrames);
    if (wave && sane && info.frames > 0 && info.frames <= most && at44 <= double(most)) {
        const std::size_t channels = std::size_t(info.channels);
        swf::Pcm pcm;
        pcm.rate = info.samplerate;
        pcm.channels = int(std::min<std::size_t>(channels, 2));
        const std::size_t kept = std::size_t(pcm.channels);
        pcm.samples.reserve(std::size_t(info.frames) * kept);
        // 16-bit samples come back exactly: libsndfile divides them by 32768.
        std::vector<float> block(4096 * channels);
        sf_count_t left = info.frames, got = 0;
        while (left > 0 && (got = sf_readf_float(file, block.data(), std::min<sf_count_t>(left, 4096))) > 0) {
            for (std::size_t f = 0; f < std::size_t(got); ++f)
                for (std::size_t c = 0; c < kept; ++c)
                    pcm.samples.push_back(
                        std::int16_t(std::clamp(std::lround(block[f * channels + c] * 32768.f), -32768L, 32767L)));
            left -= got;
        }
        if (!pcm.samples.empty())
            result = std::move(pcm);
    }
    sf_close(file);
    return result;
}

std::optional<swf::Pcm> decodeSoundFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readWholeRegularFile(path, maxSoundFileBytes);
    return bytes ? decodeWave(*bytes) : std::nullopt;
}

} // namespace zv
