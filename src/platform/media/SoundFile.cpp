#include "platform/media/SoundFile.h"

#include "platform/swf/SwfSoundCodec.h"
#include "platform/system/RegularFile.h"

namespace zv {

namespace {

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
    return swf::decodeWaveSamples(bytes);
}

std::optional<swf::Pcm> decodeSoundFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readWholeRegularFile(path, maxSoundFileBytes);
    return bytes ? decodeWave(*bytes) : std::nullopt;
}

} // namespace zv
