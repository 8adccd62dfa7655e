// The mix of the audio output: however many movies and sounds play, no
// sample reaches full scale, while one movie, a tile's sound or an effect
// alone plays at its own level. The movies are the voices a sounding movie
// hands to the output; the tile's sound and the effect are WAVE files played
// by the program's sound player. The samples are pulled from the recording
// output as the device would.
#include "platform/media/MovieSound.h"
#include "platform/media/SoundPlayer.h"

#include "support/TempEnvironment.h"
#include "support/WaveFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

std::vector<std::int16_t> sine16(std::size_t frames, double hz, double amplitude, int channels = 1)
{
    std::vector<std::int16_t> out;
    for (float v : zv::test::sineWave(frames, hz, MovieSoundOutput::rate, amplitude / 32768.0, channels))
        out.push_back(std::int16_t(std::lround(v * 32768.0)));
    return out;
}

// A movie playing one event sound.
std::shared_ptr<swf::SoundMixer> movie(std::vector<std::int16_t> samples, int channels = 1)
{
    auto pcm = std::make_shared<swf::Pcm>();
    pcm->rate = MovieSoundOutput::rate;
    pcm->channels = channels;
    pcm->samples = std::move(samples);
    swf::SoundEvent start;
    start.kind = swf::SoundEvent::Start;
    start.soundId = 1;
    start.pcm = pcm;
    auto m = std::make_shared<swf::SoundMixer>();
    m->apply(start);
    return m;
}

struct Measure {
    std::size_t samples = 0, atFullScale = 0;
    int peak = 0;
    void add(const std::vector<std::int16_t>& s)
    {
        for (std::int16_t v : s) {
            ++samples;
            atFullScale += v >= 32767 || v <= -32767;
            peak = std::max(peak, std::abs(int(v)));
        }
    }
    double peakDb() const { return 20 * std::log10(peak / 32767.0); }
};

double levelChangeDb(const std::vector<std::int16_t>& out, const std::vector<std::int16_t>& own)
{
    return 20 * std::log10(zv::test::rms(out) / zv::test::rms(own));
}

class AudioMixTest : public ::testing::Test {
protected:
    AudioMixTest() { QDir().mkpath(env.program() + "suoni"); }

    // Plays a WAVE file through the player and waits until it reached the output.
    void playFile(const QString& path, const std::vector<std::int16_t>& samples, int channels = 1)
    {
        ASSERT_TRUE(zv::test::writeWave16(path, MovieSoundOutput::rate, channels, samples));
        const quint64 before = player.played();
        player.play(path);
        QDeadlineTimer deadline(20000);
        while (player.played() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_EQ(player.currentSource(), path);
    }

    TempEnvironment env;
    RecordingMovieSoundOutput output;
    OutputSoundPlayer player;
};

} // namespace

TEST_F(AudioMixTest, TwentyFourMoviesATileSoundAndAnEffectNeverReachFullScale)
{
    // Loud movies, all in phase: the worst case of found pairs that play
    // both their tiles at once.
    for (int i = 0; i < 24; ++i)
        output.join(movie(sine16(3 * 44100, 440, 20000)));
    Measure m;
    m.add(output.pull(22050));
    ASSERT_NO_FATAL_FAILURE(playFile(env.root() + "/tile.wav", sine16(44100, 660, 16000)));
    m.add(output.pull(22050));
    ASSERT_NO_FATAL_FAILURE(playFile(env.program() + "suoni/si.wav", sine16(44100, 880, 24000, 2), 2));
    m.add(output.pull(44100));
    std::cout << "24 movies, a tile sound and an effect: " << m.atFullScale << " of " << m.samples
              << " samples at full scale, peak " << m.peak << " (" << m.peakDb() << " dBFS)\n";
    RecordProperty("samples_at_full_scale", int(m.atFullScale));
    RecordProperty("peak", m.peak);
    EXPECT_EQ(m.atFullScale, 0u);
    EXPECT_LE(m.peak, int(std::ceil(MovieSoundOutput::ceiling)));
    EXPECT_GT(m.peak, int(0.9 * MovieSoundOutput::ceiling)) << "held under the ceiling, not silenced";
}

TEST_F(AudioMixTest, OneMovieOrOneSoundAloneKeepsItsLevel)
{
    struct Case {
        const char* name;
        bool isMovie;
        double amplitude;
        int channels;
        bool exact; // under the ceiling: every sample as it stands
    };
    const Case cases[] = {
        {"a movie", true, 16000, 1, true},
        {"a stereo movie", true, 24000, 2, true},
        {"a movie at full scale", true, 32767, 1, false},
        {"a tile's sound", false, 12000, 1, true},
        {"an effect at full scale", false, 32767, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = sine16(44100, 440, c.amplitude, c.channels);
        std::shared_ptr<swf::SoundMixer> m;
        if (c.isMovie)
            output.join(m = movie(own, c.channels));
        else
            ASSERT_NO_FATAL_FAILURE(playFile(env.root() + "/sound.wav", own, c.channels));
        auto out = output.pull(44100);
        if (c.channels == 1) { // the output is stereo: take the left side
            std::vector<std::int16_t> left;
            for (std::size_t i = 0; i < out.size(); i += 2)
                left.push_back(out[i]);
            out = left;
        }
        const double change = levelChangeDb(out, own);
        std::cout << c.name << " alone: level changed by " << change << " dB\n";
        EXPECT_LT(std::fabs(change), 0.5);
        if (c.exact) {
            EXPECT_EQ(out, own);
        }
        Measure peak;
        peak.add(out);
        EXPECT_EQ(peak.atFullScale, 0u);
        if (m)
            output.leave(m.get());
        output.stopSound();
    }
}

TEST_F(AudioMixTest, AfterALoudPassageASoundAloneIsBackAtItsLevel)
{
    for (int i = 0; i < 24; ++i)
        output.join(movie(sine16(22050, 440, 20000)));
    output.pull(22050); // the movies' sounds end here
    const auto own = sine16(3 * 44100, 330, 10000);
    ASSERT_NO_FATAL_FAILURE(playFile(env.root() + "/after.wav", own));
    output.pull(44100); // the limiter lets go within this second
    const auto out = output.pull(22050);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    const std::vector<std::int16_t> ownPart(own.begin() + 44100, own.begin() + 44100 + 22050);
    EXPECT_LT(std::fabs(levelChangeDb(left, ownPart)), 0.1);
}
