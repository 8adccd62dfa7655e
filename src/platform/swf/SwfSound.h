#pragma once
// Sound inside movies: the sound tags as parsed, and their decoders.
// Event sounds (DefineSound, started by StartSound and StartSound2) are
// decoded once, when first started; stream sound (SoundStreamHead and one
// SoundStreamBlock per frame) is decoded block by block as the frames play.
// Every decoder gives interleaved signed 16-bit samples.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zv::swf {

class Mp3Codec;
class Reader;

// The format byte of DefineSound and SoundStreamHead.
struct SoundFormat {
    enum Codec : std::uint8_t { PcmNative = 0, Adpcm = 1, Mp3 = 2, PcmLittle = 3 };
    std::uint8_t codec = PcmLittle;
    std::uint8_t rateCode = 3; // 0 5512.5 Hz, 1 11025, 2 22050, 3 44100
    bool sixteenBit = true;
    bool stereo = false;

    int rate() const; // Hz (5512 for code 0)
    int channels() const { return stereo ? 2 : 1; }
    bool playable() const { return codec <= PcmLittle; }
    static SoundFormat fromByte(std::uint8_t b);
    std::uint8_t toByte() const;
};

struct EnvelopePoint {
    std::uint32_t pos44 = 0; // 44.1 kHz samples from the start of the playback
    std::uint16_t left = 32768, right = 32768;
};

// SOUNDINFO: how StartSound starts (or stops) a sound.
struct SoundInfo {
    bool syncStop = false;
    bool syncNoMultiple = false;
    std::optional<std::uint32_t> inPoint, outPoint; // 44.1 kHz units
    int loops = 1;
    std::vector<EnvelopePoint> envelope;
};
SoundInfo readSoundInfo(Reader& r);

// Decoded sound.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples; // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// Uncompressed formats 0 and 3: 8-bit samples are unsigned, 16-bit ones
// little-endian (also format 0, as movies made on Windows have them).
// At most `maxFrames` frames.
void decodeUncompressed(const SoundFormat& f, const char* data, std::size_t size, std::size_t maxFrames,
                        std::vector<std::int16_t>& out);
// ADPCM data (one ADPCMSOUNDDATA: code size, then packets), appended to `out`.
void decodeAdpcm(const char* data, std::size_t size, bool stereo, std::size_t maxFrames, std::vector<std::int16_t>& out);

// MPEG audio through libmpg123, fed in pieces (a stream's blocks) or at once
// (SwfSoundCodec.h: it is loaded with the first decoder).
class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;
    bool ok() const { return codec_ != nullptr; }
    // Feeds bytes and appends what they decode to (at most `maxFrames` frames).
    void decode(const char* data, std::size_t size, std::size_t maxFrames, std::vector<std::int16_t>& out);
    int rate() const { return rate_; }
    int channels() const { return channels_; }

private:
    std::unique_ptr<Mp3Codec> codec_;
    int rate_ = 0;
    int channels_ = 0;
};

// A DefineSound.
struct SoundDef {
    std::uint16_t id = 0;
    SoundFormat format;
    std::uint32_t sampleCount = 0; // frames (sample pairs in stereo)
    std::int16_t seekSamples = 0;  // MP3: decoded frames to skip first
    QByteArray data;               // the coded samples (MP3: the frames after SeekSamples)
};

struct StreamHead {
    SoundFormat format;
    std::uint16_t samplesPerFrame = 0;
    std::int16_t latencySeek = 0;
};

// A sound tag in a frame.
struct FrameSound {
    enum Kind : std::uint8_t { Start, StartByName, Block };
    Kind kind = Start;
    std::uint16_t id = 0; // Start
    QString className;    // StartByName (StartSound2)
    std::shared_ptr<const SoundInfo> info;
    QByteArray block; // Block: the tag's body
};

// Limits on the sound a movie can make us hold.
namespace limits {
constexpr std::size_t maxSoundFrames = std::size_t(44100) * 60 * 5;       // one decoded sound
constexpr std::size_t maxMovieSoundFrames = std::size_t(44100) * 60 * 12; // all event sounds of a movie
constexpr std::size_t maxFrameSounds = 16;                                // sound tags per frame
} // namespace limits

// The sounds of one movie: definitions, names for StartSound2, and the
// decoded event sounds (decoded on first use, shared by every player).
class SoundLibrary {
public:
    void define(std::shared_ptr<SoundDef> def);
    void name(const QString& className, std::uint16_t id);
    const SoundDef* find(std::uint16_t id) const;
    const SoundDef* findByName(const QString& className) const;
    bool empty() const { return defs_.empty(); }
    std::size_t size() const { return defs_.size(); }
    // The decoded samples of a sound (empty when it cannot be decoded or
    // the movie's budget of decoded sound is spent).
    std::shared_ptr<const Pcm> decoded(const SoundDef& def) const;

private:
    std::unordered_map<std::uint16_t, std::shared_ptr<SoundDef>> defs_;
    std::unordered_map<QString, std::uint16_t> names_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint16_t, std::shared_ptr<const Pcm>> decoded_;
    mutable std::size_t spent_ = 0;
};

// Decodes a whole DefineSound.
Pcm decodeSound(const SoundDef& def);

namespace detail {
// DefineSound (14) and SymbolClass (76) into the library.
void readSoundDefinition(int code, Reader& r, SoundLibrary& lib);
// StartSound (15), StartSound2 (89), SoundStreamBlock (19) into a frame's list.
void readFrameSound(int code, Reader& r, std::vector<FrameSound>& frame);
// SoundStreamHead (18) and SoundStreamHead2 (45).
std::shared_ptr<const StreamHead> readStreamHead(Reader& r);
} // namespace detail

} // namespace zv::swf
