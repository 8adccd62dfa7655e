/*
 * Builds the inputs and expected outputs for the movie sound tests. It makes 16-bit samples as
 * ramps or sines and packs them little-endian, and it builds a SoundFormat from its parts. The
 * ADPCM encoder writes SWF ADPCM through BitWriter and can also report, sample by sample, what a
 * decoder reconstructs. MP3 bytes come from a test-data file and mp3Frames splits them by reading
 * each frame header; an unreadable file yields empty bytes and so no frames.
 */
#pragma once
// Helpers of the movie sound tests: sample makers, an ADPCM encoder written
// from the format's rules, and the MP3 fixture.
#include "platform/swf/SwfSound.h"
#include "swfwriter/SwfWriter.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <vector>

namespace zv::swf::test {

// Low byte first, then high: -2 (0xfffe) becomes the bytes 0xfe, 0xff.
inline QByteArray littleEndian16(const std::vector<std::int16_t>& samples)
{
    QByteArray out;
    for (std::int16_t s : samples) {
        out.append(char(s & 0xff));
        out.append(char((s >> 8) & 0xff));
    }
    return out;
}

// A ramp: sample i is start + i * step (wrapping in 16 bits).
inline std::vector<std::int16_t> ramp(std::size_t n, int start = 0, int step = 1)
{
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::int16_t(start + int(i) * step);
    return v;
}

inline std::vector<std::int16_t> sine(std::size_t n, double hz, int rate, double amplitude, int channels = 1)
{
    std::vector<std::int16_t> v;
    // Samples are interleaved frame by frame, one per channel, and channel c's phase is shifted by
    // c radians so stereo channels differ.
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(std::int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate + c))));
    return v;
}

inline SoundFormat format(SoundFormat::Codec codec, int rateCode, bool sixteenBit, bool stereo)
{
    SoundFormat f;
    f.codec = codec;
    f.rateCode = std::uint8_t(rateCode);
    f.sixteenBit = sixteenBit;
    f.stereo = stereo;
    return f;
}

// SWF ADPCM with n-bit codes (2..5). `decoded` receives what a decoder of
// the format gives back for the data, sample for sample.
class AdpcmEncoder {
public:
    // Step sizes, picked per channel by an index kept within 0..88.
    static constexpr int steps[89] = {
        7,    8,    9,    10,   11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,    31,    34,   37,
        41,   45,   50,   55,   60,    66,    73,    80,    88,    97,    107,   118,   130,   143,   157,   173,   190,  209,
        230,  253,  279,  307,  337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,   1060, 1166,
        1282, 1411, 1552, 1707, 1878,  2066,  2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894, 6484,
        7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

    static int indexChange(int n, int magnitude)
    {
        static const std::vector<std::vector<int>> t{
            {-1, 2}, {-1, -1, 2, 4}, {-1, -1, -1, -1, 2, 4, 6, 8}, {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16}};
        // Row n-2 serves n-bit codes and is indexed by the magnitude without its sign bit, so
        // 2-bit codes use 0..1 and 5-bit codes 0..15; for example n = 4, magnitude 5 moves the
        // index by +4.
        return t[std::size_t(n - 2)][std::size_t(magnitude)];
    }

    // The difference a code's magnitude stands for at `step`: step >> (n-1),
    // plus step for the top magnitude bit, step >> 1 for the next, ...
    static int difference(int n, int step, int magnitude)
    {
        // Example: n = 4, step 16, magnitude 5 (binary 101) gives 16>>3 = 2, plus 16 for the top
        // bit, plus 16>>2 = 4 for the last, which is 22.
        int d = step >> (n - 1);
        for (int b = n - 2, shift = 0; b >= 0; --b, ++shift)
            if (magnitude & (1 << b))
                d += step >> shift;
        return d;
    }

    static QByteArray encode(const std::vector<std::int16_t>& in, int channels, int n,
                             std::vector<std::int16_t>* decoded = nullptr)
    {
        BitWriter w;
        // Header of 2 bits holding n-2, so n must be 2..5.
        w.ub(std::uint32_t(n - 2), 2);
        const std::size_t frames = in.size() / std::size_t(channels);
        // Per-channel predicted sample and step index; the index carries from one block into the
        // next.
        int sample[2] = {0, 0}, index[2] = {0, 0};
        std::size_t f = 0;
        while (f < frames) {
            for (int c = 0; c < channels; ++c) {
                // Each block opens with the raw 16-bit sample and 6-bit index of every channel, so
                // that frame decodes exactly.
                sample[c] = in[f * std::size_t(channels) + std::size_t(c)];
                w.sb(sample[c], 16);
                w.ub(std::uint32_t(index[c]), 6);
                if (decoded)
                    decoded->push_back(std::int16_t(sample[c]));
            }
            ++f;
            // A block holds at most 4096 frames, the raw one plus 4095 coded; leftover frames
            // start a new block with fresh raw samples.
            for (int k = 1; k < 4096 && f < frames; ++k, ++f) {
                for (int c = 0; c < channels; ++c) {
                    const int target = in[f * std::size_t(channels) + std::size_t(c)];
                    const int step = steps[index[c]];
                    const bool negative = target < sample[c];
                    // Magnitude bits are chosen greedily after taking away the base part, in the
                    // same order that difference() adds them back, so the reconstruction here
                    // matches a decoder's.
                    int rest = std::abs(target - sample[c]) - (step >> (n - 1));
                    int magnitude = 0;
                    for (int b = n - 2, shift = 0; b >= 0; --b, ++shift)
                        if (rest >= (step >> shift)) {
                            magnitude |= 1 << b;
                            rest -= step >> shift;
                        }
                    const int d = difference(n, step, magnitude);
                    // The predictor follows the decoded value, not the input, so quantization
                    // error does not build up from one sample to the next.
                    sample[c] = std::clamp(negative ? sample[c] - d : sample[c] + d, -32768, 32767);
                    index[c] = std::clamp(index[c] + indexChange(n, magnitude), 0, 88);
                    // The sign sits in the top bit of the n-bit code, above the magnitude.
                    w.ub(std::uint32_t((negative ? 1 << (n - 1) : 0) | magnitude), n);
                    if (decoded)
                        decoded->push_back(std::int16_t(sample[c]));
                }
            }
        }
        return w.data();
    }
};

// Half a second of a 440 Hz sine (amplitude 12000) at 22050 Hz, mono, as
// MPEG-2 Layer III frames (tools/sounds/make_mp3_fixture.sh).
inline QByteArray toneMp3()
{
    QFile f(QStringLiteral(ZIRVANO_SWF_TEST_DATA "/tone440.mp3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The MPEG audio frames of `mp3`, each whole.
inline std::vector<QByteArray> mp3Frames(const QByteArray& mp3)
{
    std::vector<QByteArray> frames;
    qsizetype p = 0;
    while (p + 4 <= mp3.size()) {
        const auto* h = reinterpret_cast<const std::uint8_t*>(mp3.constData() + p);
        // Parsing stops at the first position without an 11-bit frame sync, so any trailing
        // non-frame data ends the list.
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0)
            break;
        const int version = (h[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        static const int kbps1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
        static const int kbps2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
        static const int rates1[] = {44100, 48000, 32000};
        const int bi = h[2] >> 4, ri = (h[2] >> 2) & 3, pad = (h[2] >> 1) & 1;
        // A free or invalid bitrate index, or a reserved rate index, also ends parsing.
        if (bi == 0 || bi == 15 || ri == 3)
            break;
        // MPEG-2 halves the base rate and MPEG-2.5 quarters it; rate index 0 under MPEG-2 gives
        // 22050.
        const int rate = rates1[ri] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        const int bitrate = (version == 3 ? kbps1[bi] : kbps2[bi]) * 1000;
        // Example: 32 kbps at 22050 Hz MPEG-2 gives 72 * 32000 / 22050 = 104 bytes, plus one if
        // padded.
        const int size = (version == 3 ? 144 : 72) * bitrate / rate + pad;
        frames.push_back(mp3.mid(p, size));
        p += size;
    }
    return frames;
}

} // namespace zv::swf::test
