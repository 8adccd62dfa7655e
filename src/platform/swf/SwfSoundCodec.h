#pragma once
// The decoders of coded sound: MPEG audio through libmpg123 (movies' MP3
// sound) and WAVE files through libsndfile (the program's own sounds,
// SoundFile.h). They live in the audio module beside the program
// (libbrivale_audio.so), loaded when the first sound is decoded: the
// program starts without loading libsndfile and the codec libraries it
// brings (FLAC, Vorbis, Opus, MP3), and a run that plays no sound never
// loads them.
#include "platform/swf/SwfSound.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace zv::swf {

// One MPEG audio stream, fed in pieces.
class Mp3Codec {
public:
    enum class Read { Samples, NewFormat, Stop };
    virtual ~Mp3Codec() = default;
    // Hands over the next bytes of the stream; false when they are refused.
    virtual bool feed(const unsigned char* data, std::size_t size) = 0;
    // Decodes into `out` (at most `bytes` bytes of signed 16-bit samples,
    // interleaved) and sets `done` to the bytes written. Samples: go on
    // reading; NewFormat: the stream's format changed (format() tells it)
    // before any sample of this call; Stop: more bytes are needed, or the
    // stream is damaged (what was written still counts).
    virtual Read read(std::int16_t* out, std::size_t bytes, std::size_t& done) = 0;
    virtual void format(long& rate, int& channels) = 0;
};

// A decoder of a new stream; null when the module is missing.
std::unique_ptr<Mp3Codec> openMp3Codec();

// The samples of a WAVE file, whole, held in memory (SoundFile.h's
// decodeWave() says which); nothing when libsndfile cannot read it or the
// module is missing.
std::optional<Pcm> decodeWaveSamples(const QByteArray& bytes);

} // namespace zv::swf
