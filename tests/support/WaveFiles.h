#pragma once
// WAVE files made in the test, written by libsndfile in any of the forms it
// writes (sf_open's subtypes: SF_FORMAT_PCM_16, SF_FORMAT_IMA_ADPCM, ...).
#include "platform/swf/SwfSound.h"

#include <QFile>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace zv::test {

// Interleaved samples from -1 to 1: a sine of `hz`, each channel shifted by
// a quarter turn from the one before.
inline std::vector<float> sineWave(std::size_t frames, double hz, int rate, double amplitude, int channels = 1)
{
    std::vector<float> v;
    v.reserve(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate + c * M_PI / 2)));
    return v;
}

// Opens `path` for writing as the given format, and writes with `write`
// (which returns whether it wrote every frame).
template <typename Write> bool writeSoundFile(const QString& path, int format, int rate, int channels, Write write)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const bool ok = write(f);
    return sf_close(f) == 0 && ok;
}

inline bool writeWave(const QString& path, int subtype, int rate, int channels, const std::vector<float>& samples,
                      int container = SF_FORMAT_WAV)
{
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    return writeSoundFile(path, container | subtype, rate, channels,
                          [&](SNDFILE* f) { return sf_writef_float(f, samples.data(), frames) == frames; });
}

// 16-bit samples written as they stand.
inline bool writeWave16(const QString& path, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    return writeSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels,
                          [&](SNDFILE* f) { return sf_writef_short(f, samples.data(), frames) == frames; });
}

// Root mean square of interleaved 16-bit samples.
inline double rms(const std::vector<std::int16_t>& s)
{
    double sum = 0;
    for (std::int16_t v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

} // namespace zv::test
