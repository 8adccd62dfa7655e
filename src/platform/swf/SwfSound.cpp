// Sound tags and the sound decoders: uncompressed PCM, ADPCM, and MP3
// through libmpg123 in the audio module (SwfSoundCodec.h).
#include "platform/swf/SwfSound.h"

#include "platform/swf/SwfReader.h"
#include "platform/swf/SwfSoundCodec.h"
#include "platform/system/ProgramModule.h"

#include <algorithm>
#include <array>

namespace zv::swf {

int SoundFormat::rate() const
{
    // Indexed by the two-bit rate code. The mask keeps any rateCode inside the four entries, and
    // code 0 gives 5512 rather than the fractional rate.
    static constexpr int rates[] = {5512, 11025, 22050, 44100};
    return rates[rateCode & 3];
}

// Splits the format byte into the codec in the top four bits, the rate code in the next two, then
// the 16-bit flag and the stereo flag. For example 0x3E gives codec 3, rate code 3 (44100),
// sixteenBit true and stereo false; toByte packs the same fields back.
SoundFormat SoundFormat::fromByte(std::uint8_t b)
{
    SoundFormat f;
    f.codec = std::uint8_t(b >> 4);
    f.rateCode = std::uint8_t((b >> 2) & 3);
    f.sixteenBit = b & 0x02;
    f.stereo = b & 0x01;
    return f;
}

std::uint8_t SoundFormat::toByte() const
{
    return std::uint8_t((codec << 4) | ((rateCode & 3) << 2) | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0));
}

SoundInfo readSoundInfo(Reader& r)
{
    SoundInfo info;
    // Flag bits from low to high are in point, out point, loop count, envelope, then no-multiple
    // (0x10) and stop (0x20). Each optional field is read only when its bit is set, and in that
    // order.
    const std::uint8_t flags = r.u8();
    info.syncStop = flags & 0x20;
    info.syncNoMultiple = flags & 0x10;
    if (flags & 0x01)
        info.inPoint = r.u32();
    if (flags & 0x02)
        info.outPoint = r.u32();
    if (flags & 0x04)
        info.loops = std::max<int>(1, r.u16());
    if (flags & 0x08) {
        const int n = r.u8();
        for (int i = 0; i < n; ++i) {
            EnvelopePoint p;
            p.pos44 = r.u32();
            p.left = r.u16();
            p.right = r.u16();
            // A truncated envelope keeps the points that were read in full and drops the rest,
            // rather than adding a point built from failed reads.
            if (r.failed())
                break;
            info.envelope.push_back(p);
        }
    }
    return info;
}

// --- uncompressed --------------------------------------------------------------

void decodeUncompressed(const SoundFormat& f, const char* data, std::size_t size, std::size_t maxFrames,
                        std::vector<std::int16_t>& out)
{
    const auto* d = reinterpret_cast<const std::uint8_t*>(data);
    // A frame is one sample per channel. At 16-bit stereo a frame takes 4 bytes, so 10 bytes give
    // 2 frames and 4 samples; a trailing partial frame is ignored.
    const std::size_t bytesPerFrame = std::size_t(f.channels()) * (f.sixteenBit ? 2 : 1);
    const std::size_t frames = std::min(size / bytesPerFrame, maxFrames);
    const std::size_t count = frames * std::size_t(f.channels());
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        // 16-bit samples are little-endian. 8-bit ones are unsigned with 128 as silence and are
        // scaled by 256, so 0 maps to -32768, 128 to 0 and 255 to 32512.
        if (f.sixteenBit)
            out.push_back(std::int16_t(d[2 * i] | (d[2 * i + 1] << 8)));
        else
            out.push_back(std::int16_t((int(d[i]) - 128) * 256));
    }
}

// --- ADPCM ---------------------------------------------------------------------

namespace {

constexpr std::array<int, 89> stepTable{
    7,    8,    9,    10,   11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,    31,    34,   37,
    41,   45,   50,   55,   60,    66,    73,    80,    88,    97,    107,   118,   130,   143,   157,   173,   190,  209,
    230,  253,  279,  307,  337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,   1060, 1166,
    1282, 1411, 1552, 1707, 1878,  2066,  2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894, 6484,
    7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int index2[] = {-1, 2};
constexpr int index3[] = {-1, -1, 2, 4};
constexpr int index4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int index5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
// Chosen by n - 2 for codes of 2 to 5 bits and indexed by the code's magnitude bits, so each table
// has 2^(n-1) entries.
constexpr const int* indexTables[] = {index2, index3, index4, index5};

// Most significant bit first, as the whole ADPCM data is one bit stream.
class BitIn {
public:
    BitIn(const std::uint8_t* d, std::size_t size) : d_(d), bits_(size * 8) {}
    std::size_t left() const { return bits_ - pos_; }
    // Reads n bits, most significant first, without checking against left(); decodeAdpcm checks
    // left() before each read.
    std::uint32_t ub(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++pos_)
            v = (v << 1) | ((d_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1);
        return v;
    }
    std::int32_t sb(int n)
    {
        std::uint32_t v = ub(n);
        // Sign-extends an n-bit value: with n = 4, 0b1010 (10) becomes -6.
        if (n > 0 && (v & (1u << (n - 1))))
            v |= ~0u << n;
        return std::int32_t(v);
    }

private:
    const std::uint8_t* d_;
    std::size_t bits_, pos_ = 0;
};

struct AdpcmChannel {
    int sample = 0;
    int index = 0;

    // The difference is step >> (n-1), plus step >> (n-2-b) for each set magnitude bit b, and it
    // is subtracted when the sign bit is set. For n = 4, code 0b1011 and step 16, the magnitude is
    // 3, so diff = 2 + 8 + 4 = 14 and the sample drops by 14. The index then moves by index4[3].
    // The sample is clamped to int16 and the index to 0..88, the range of stepTable.
    std::int16_t decode(std::uint32_t code, int n)
    {
        const int step = stepTable[std::size_t(index)];
        const std::uint32_t signBit = 1u << (n - 1);
        const std::uint32_t mag = code & (signBit - 1);
        int diff = step >> (n - 1);
        for (int b = n - 2; b >= 0; --b)
            if (mag & (1u << b))
                diff += step >> (n - 2 - b);
        sample = std::clamp(code & signBit ? sample - diff : sample + diff, -32768, 32767);
        index = std::clamp(index + indexTables[n - 2][mag], 0, 88);
        return std::int16_t(sample);
    }
};

} // namespace

void decodeAdpcm(const char* data, std::size_t size, bool stereo, std::size_t maxFrames, std::vector<std::int16_t>& out)
{
    BitIn in(reinterpret_cast<const std::uint8_t*>(data), size);
    if (in.left() < 2)
        return;
    // The first two bits give the code size, 2 to 5 bits per sample.
    const int n = int(in.ub(2)) + 2;
    const std::size_t channels = stereo ? 2 : 1;
    std::size_t frames = 0;
    AdpcmChannel ch[2];
    // Each packet opens with 22 bits per channel (a 16-bit initial sample and a 6-bit step index),
    // so a packet is begun only when that header fits. The header's sample is emitted as the
    // packet's first frame.
    while (frames < maxFrames && in.left() >= 22 * channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            ch[c].sample = in.sb(16);
            ch[c].index = std::min<int>(int(in.ub(6)), 88);
        }
        for (std::size_t c = 0; c < channels; ++c)
            out.push_back(std::int16_t(ch[c].sample));
        ++frames;
        // Up to 4095 coded frames follow the header frame. The loop ends early at maxFrames or
        // when too few bits remain for a whole frame.
        for (int k = 1; k < 4096 && frames < maxFrames && in.left() >= std::size_t(n) * channels; ++k, ++frames)
            for (std::size_t c = 0; c < channels; ++c)
                out.push_back(ch[c].decode(in.ub(n), n));
    }
}

// --- MP3 -------------------------------------------------------------------------

std::unique_ptr<Mp3Codec> openMp3Codec()
{
    using Open = Mp3Codec* (*)();
    // The factory is looked up by name in the audio module. A missing module or symbol gives null,
    // and an Mp3Decoder built on it decodes nothing.
    const auto open = reinterpret_cast<Open>(programModuleFunction(QStringLiteral("brivale_audio"), "zvOpenMp3Codec"));
    return open ? std::unique_ptr<Mp3Codec>(open()) : nullptr;
}

std::optional<Pcm> decodeWaveSamples(const QByteArray& bytes)
{
    using Decode = bool (*)(const QByteArray*, Pcm*);
    const auto decode = reinterpret_cast<Decode>(programModuleFunction(QStringLiteral("brivale_audio"), "zvDecodeWave"));
    Pcm pcm;
    // Gives nullopt both when the function is not found and when it reports failure.
    if (!decode || !decode(&bytes, &pcm))
        return std::nullopt;
    return pcm;
}

Mp3Decoder::Mp3Decoder() : codec_(openMp3Codec()) {}

Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::decode(const char* data, std::size_t size, std::size_t maxFrames, std::vector<std::int16_t>& out)
{
    // Without a codec nothing is appended, and rate() and channels() stay 0.
    if (!codec_)
        return;
    // A call with no bytes feeds nothing but still drains output that the codec already holds.
    if (size > 0 && !codec_->feed(reinterpret_cast<const unsigned char*>(data), size))
        return;
    std::array<std::int16_t, 4608> buf;
    std::size_t frames = 0;
    int sourceChannels = channels_;
    // Stops after 64 reads in a row yield no samples; any read that yields samples resets the
    // count.
    for (int idle = 0; idle < 64;) {
        std::size_t done = 0;
        const Mp3Codec::Read r = codec_->read(buf.data(), sizeof buf, done);
        if (r == Mp3Codec::Read::NewFormat) {
            long rate = 0;
            int ch = 0;
            codec_->format(rate, ch);
            sourceChannels = ch;
            // Only the first format sets rate_ and channels_, with channels clamped to 1 or 2.
            // Later formats change only sourceChannels, and their frames are converted to the
            // first layout below.
            if (channels_ == 0) { // the first format fixes the output
                rate_ = int(rate);
                channels_ = std::clamp(ch, 1, 2);
            }
            continue;
        }
        const std::size_t samples = done / sizeof(std::int16_t);
        idle = samples == 0 ? idle + 1 : 0;
        if (samples > 0 && sourceChannels > 0 && channels_ > 0) {
            const std::size_t got = samples / std::size_t(sourceChannels);
            // take never exceeds the room left, so frames stays at or below maxFrames.
            const std::size_t take = std::min(got, maxFrames - frames);
            for (std::size_t i = 0; i < take; ++i) {
                const std::int16_t* s = buf.data() + i * std::size_t(sourceChannels);
                if (channels_ == sourceChannels) {
                    out.insert(out.end(), s, s + channels_);
                } else if (channels_ == 1) {
                    // A stereo source into mono output averages the pair, so 1000 and -2000 give
                    // -500. Otherwise the first sample fills both output channels.
                    out.push_back(std::int16_t((int(s[0]) + s[1]) / 2));
                } else {
                    out.push_back(s[0]);
                    out.push_back(s[0]);
                }
            }
            frames += take;
        }
        // Any result other than Samples ends the call, as does reaching maxFrames.
        if (r != Mp3Codec::Read::Samples || frames >= maxFrames)
            break;
    }
}

// --- whole sounds -------------------------------------------------------------------

Pcm decodeSound(const SoundDef& def)
{
    Pcm pcm;
    const SoundFormat& f = def.format;
    // Decoding is capped at maxSoundFrames, whatever sampleCount claims.
    const std::size_t want = std::min<std::size_t>(def.sampleCount, limits::maxSoundFrames);
    switch (f.codec) {
    case SoundFormat::PcmNative:
    case SoundFormat::PcmLittle:
        pcm.rate = f.rate();
        pcm.channels = f.channels();
        decodeUncompressed(f, def.data.constData(), std::size_t(def.data.size()), want, pcm.samples);
        break;
    case SoundFormat::Adpcm:
        pcm.rate = f.rate();
        pcm.channels = f.channels();
        decodeAdpcm(def.data.constData(), std::size_t(def.data.size()), f.stereo, want, pcm.samples);
        break;
    case SoundFormat::Mp3: {
        Mp3Decoder dec;
        // The seek frames are decoded too and dropped afterwards. With seekSamples 576, want 1000
        // and stereo output, up to 1576 frames are decoded and the first 1152 samples are dropped.
        // A negative seek counts as 0.
        const std::size_t skip = std::size_t(std::max<int>(0, def.seekSamples));
        std::vector<std::int16_t> all;
        dec.decode(def.data.constData(), std::size_t(def.data.size()), skip + want, all);
        // Rate and channels come from the decoded stream. The tag's rate is used only when the
        // decoder never reported one.
        pcm.rate = dec.rate() > 0 ? dec.rate() : f.rate();
        pcm.channels = dec.channels() > 0 ? dec.channels() : 1;
        const std::size_t from = std::min(all.size(), skip * std::size_t(pcm.channels));
        pcm.samples.assign(all.begin() + std::ptrdiff_t(from), all.end());
        break;
    }
    default:
        break; // Nellymoser and Speex are not played
    }
    return pcm;
}

void SoundLibrary::define(std::shared_ptr<SoundDef> def)
{
    defs_.emplace(def->id, std::move(def)); // a repeated id keeps its first definition
}

void SoundLibrary::name(const QString& className, std::uint16_t id)
{
    // Empty names are ignored. As with define, emplace keeps the first id given for a name.
    if (!className.isEmpty())
        names_.emplace(className, id);
}

const SoundDef* SoundLibrary::find(std::uint16_t id) const
{
    auto it = defs_.find(id);
    return it == defs_.end() ? nullptr : it->second.get();
}

const SoundDef* SoundLibrary::findByName(const QString& className) const
{
    auto it = names_.find(className);
    // A name whose id has no definition also yields null.
    return it == names_.end() ? nullptr : find(it->second);
}

// Each id is decoded once under the mutex, and the result is cached even when empty, so later
// calls share it. The budget is what remains of maxMovieSoundFrames: with 100 frames left and a
// 300-frame sound, only 100 frames are decoded and spent_ reaches the cap. After that every new
// sound gets an empty Pcm.
std::shared_ptr<const Pcm> SoundLibrary::decoded(const SoundDef& def) const
{
    std::lock_guard lock(mutex_);
    auto it = decoded_.find(def.id);
    if (it != decoded_.end())
        return it->second;
    auto pcm = std::make_shared<Pcm>();
    const std::size_t budget = limits::maxMovieSoundFrames - spent_;
    if (budget > 0) {
        SoundDef capped = def;
        capped.sampleCount = std::uint32_t(std::min<std::size_t>(def.sampleCount, budget));
        *pcm = decodeSound(capped);
        // Adding at most budget keeps spent_ at or below maxMovieSoundFrames, so the subtraction
        // above stays non-negative.
        spent_ += std::min(budget, pcm->frames());
    }
    decoded_.emplace(def.id, pcm);
    return pcm;
}

namespace detail {

void readSoundDefinition(int code, Reader& r, SoundLibrary& lib)
{
    // The body is an id, the format byte, a frame count, a signed seek for MP3 only, then coded
    // data to the tag's end. A tag cut short before the data defines nothing.
    if (code == 14) {
        auto def = std::make_shared<SoundDef>();
        def->id = r.u16();
        def->format = SoundFormat::fromByte(r.u8());
        def->sampleCount = r.u32();
        if (def->format.codec == SoundFormat::Mp3)
            def->seekSamples = r.s16();
        if (r.failed())
            return;
        def->data = r.rest();
        lib.define(std::move(def));
    } else if (code == 76) { // SymbolClass: names for StartSound2
        const int n = r.u16();
        // Each entry is an id and a zero-terminated name. Reading stops at the first failure, and
        // a failed entry is not named.
        for (int i = 0; i < n && !r.failed(); ++i) {
            const std::uint16_t id = r.u16();
            QByteArray name = r.cstring();
            if (!r.failed())
                lib.name(QString::fromUtf8(name), id);
        }
    }
}

void readFrameSound(int code, Reader& r, std::vector<FrameSound>& frame)
{
    // At most maxFrameSounds tags are kept per frame; any further tags and unknown codes are
    // skipped.
    if (frame.size() >= limits::maxFrameSounds)
        return;
    FrameSound s;
    switch (code) {
    case 15:
        s.kind = FrameSound::Start;
        s.id = r.u16();
        s.info = std::make_shared<SoundInfo>(readSoundInfo(r));
        break;
    case 89:
        s.kind = FrameSound::StartByName;
        s.className = QString::fromUtf8(r.cstring());
        s.info = std::make_shared<SoundInfo>(readSoundInfo(r));
        break;
    case 19:
        s.kind = FrameSound::Block;
        s.block = r.rest();
        break;
    default:
        return;
    }
    // A StartSound whose reader reports fewer than two bytes is not kept.
    if (s.kind == FrameSound::Start && r.size() < 2)
        return;
    frame.push_back(std::move(s));
}

std::shared_ptr<const StreamHead> readStreamHead(Reader& r)
{
    auto h = std::make_shared<StreamHead>();
    r.u8(); // the playback format is only advice
    h->format = SoundFormat::fromByte(r.u8());
    h->samplesPerFrame = r.u16();
    // The latency seek is read only for MP3 and only when two bytes remain, so a head without it
    // keeps 0.
    if (h->format.codec == SoundFormat::Mp3 && r.remaining() >= 2)
        h->latencySeek = r.s16();
    // A short head gives null rather than a partial format.
    if (r.failed())
        return nullptr;
    return h;
}

} // namespace detail

} // namespace zv::swf
