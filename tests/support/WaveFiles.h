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

inline bool writeWave(const QString& path, int subtype, int rate, int channels, const std::vector<float>& samples,
                      int container = SF_FORMAT_WAV)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = container | subtype;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
}

// 16-bit samples written as they stand.
inline bool writeWave16(const QString& path, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_short(f, samples.data(), frames) == frames;
    return sf_close(f) == 0 && ok;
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
