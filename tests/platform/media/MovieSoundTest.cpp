// The sound of movies through the Flash control: what the movie sound
// output receives while a movie plays, and that it is silent and closed when
// the movie stops, is hidden, unloaded or replaced. Time is driven through
// the player's advance(); the samples are pulled from the recording output
// as the audio device would.
#include "platform/media/MovieSound.h"
#include "platform/forms/FlashPlayer.h"
#include "platform/forms/Form.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SwfFlashPlayer.h"
#include "platform/media/SwfPlayerWidget.h"
#include "platform/swf/SwfSoundTestSupport.h"

#include "support/TwoMovieForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Output samples are interleaved stereo with the left side at even indices, so {1, 2, 3, 4} gives
// {1, 3}; they are widened to int so results compare directly with the std::vector<int>
// expectations the tests build.
std::vector<int> left(const std::vector<std::int16_t>& stereo)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

// Takes the odd indices; together with left() it lets a test check that a mono sound was copied to
// both sides.
std::vector<int> right(const std::vector<std::int16_t>& stereo)
{
    std::vector<int> out;
    for (std::size_t i = 1; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

// Also true for an empty vector, since std::all_of holds on an empty range.
bool silent(const std::vector<std::int16_t>& s)
{
    return std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; });
}

const SoundFormat pcm44 = format(SoundFormat::PcmLittle, 3, true, false);

// Three frames at 10 fps; frame 1 starts `samples` as an event sound.
QByteArray eventMovie(const std::vector<std::int16_t>& samples, SoundFormat f = pcm44, const QByteArray& data = {})
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    // The count passed is in frames, samples.size() divided by the channels, so 3000 mono samples
    // give 3000; when `data` is given, as for ADPCM, the samples still set the count while `data`
    // holds the encoded bytes.
    const int id = w.defineSound(f, std::uint32_t(samples.size() / std::size_t(f.channels())),
                                 data.isEmpty() ? littleEndian16(samples) : data);
    // The start comes before the first showFrame, so it belongs to frame 1; frames 2 and 3 start
    // nothing, and the looping test relies on that.
    w.startSound(id);
    w.showFrame();
    w.showFrame();
    w.showFrame();
    return w.finish();
}

// `frames` frames at 10 fps, each with a stream block of 4410 samples at
// 44.1 kHz of the value 1000 · (frame + 1); with `stopAt` a Stop action there.
QByteArray streamMovie(int frames, int stopAt = -1)
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.setBackground(Qt::white);
    StreamHead head;
    head.format = pcm44;
    head.samplesPerFrame = 4410;
    w.soundStreamHead(head);
    for (int f = 0; f < frames; ++f) {
        // Each frame's block is one constant, so frame 0 gives 1000 and frame 3 gives 4000, and
        // any pulled block shows which frame it came from.
        w.soundStreamBlock(littleEndian16(std::vector<std::int16_t>(4410, std::int16_t(1000 * (f + 1)))));
        // The Stop action sits in the same frame as that frame's block, so with stopAt 1 the
        // blocks of frames 0 and 1 are heard and nothing after them.
        if (f == stopAt)
            w.doAction({{Action::Stop, 0, {}}});
        w.showFrame();
    }
    return w.finish();
}

class MovieSoundTest : public zv::test::TwoMovieTest {
public:
    MovieSoundTest() : TwoMovieTest(1500) {} // 100 x 100 pixels each
    // The tests pull from this output as the device would, and every expectation about openness,
    // joined movies and samples reads it.
    RecordingMovieSoundOutput output;
};

} // namespace

TEST_F(MovieSoundTest, EventSoundPlaysWhenTheMoviePlays)
{
    const auto samples = ramp(3000, -15000, 10);
    flash().setMovie(write("ramp.swf", eventMovie(samples)));
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(output.isOpen()) << "loaded at rest: no sound";
    // Pulling while nothing is open still returns samples, all zero.
    EXPECT_TRUE(silent(output.pull(500)));

    flash().play();
    EXPECT_TRUE(output.isOpen());
    EXPECT_TRUE(player()->soundHeard());
    const auto got = output.pull(3100);
    std::vector<int> want(samples.begin(), samples.end());
    // The 3000-sample sound is padded with zeros to 3100: it plays once, and the output goes on
    // giving silence after it ends.
    want.resize(3100, 0);
    EXPECT_EQ(left(got), want);
    EXPECT_EQ(right(got), want) << "a mono sound plays on both sides";
    EXPECT_TRUE(output.isOpen()) << "the output stays open while the movie plays";
}

TEST_F(MovieSoundTest, FrameSoundsFollowThePlayback)
{
    flash().setMovie(write("ramp.swf", eventMovie(std::vector<std::int16_t>(100, 500))));
    flash().play();
    // The sound is 100 samples long, so a 200-sample pull holds 100 of 500 and then 100 zeros.
    EXPECT_EQ(left(output.pull(200)), [] {
        std::vector<int> v(200, 0);
        std::fill_n(v.begin(), 100, 500);
        return v;
    }());
    // At 10 fps each advance(100) moves the timeline by one frame.
    player()->advance(100); // frame 2: nothing starts
    player()->advance(100); // frame 3
    EXPECT_TRUE(silent(output.pull(200)));
    player()->advance(100); // the movie loops to frame 1, which starts the sound again
    EXPECT_EQ(left(output.pull(100)), std::vector<int>(100, 500));
}

TEST_F(MovieSoundTest, SilencedWhenTheMovieStopsIsHiddenUnloadedOrReplaced)
{
    struct Case {
        const char* what;
        std::function<void(MovieSoundTest&)> act;
    };
    const Case cases[] = {
        {"Stop", [](MovieSoundTest& t) { t.flash().stop(); }},
        {"StopPlay", [](MovieSoundTest& t) { t.flash().stopPlay(); }},
        {"hidden", [](MovieSoundTest& t) { t.flash().setVisible(false); }},
        {"window hidden", [](MovieSoundTest& t) { t.form.hide(); }},
        {"unloaded", [](MovieSoundTest& t) { t.form.unload(); }},
        {"another movie", [](MovieSoundTest& t) { t.flash().setMovie(t.dir.filePath("none.swf")); }},
    };
    // A second of sound at 44100, so it is still playing when each case acts.
    const QString path = write("long.swf", eventMovie(std::vector<std::int16_t>(44100, 1234)));
    for (const Case& c : cases) {
        // Each case starts again from a shown form, a visible control and a freshly set movie,
        // because the previous case hid, unloaded or replaced them.
        form.show();
        flash().setVisible(true);
        flash().setMovie(path);
        flash().play();
        ASSERT_TRUE(output.isOpen()) << c.what;
        EXPECT_EQ(left(output.pull(10)), std::vector<int>(10, 1234)) << c.what;
        c.act(*this);
        EXPECT_FALSE(output.isOpen()) << c.what;
        // Zero joined means the movie left the output, not only that it fell silent.
        EXPECT_EQ(output.joined(), 0u) << c.what;
        EXPECT_TRUE(silent(output.pull(100))) << c.what;
    }
}

TEST_F(MovieSoundTest, PlayAgainAfterStopPlayStartsTheFirstFrameSoundAgain)
{
    flash().setMovie(write("m.swf", eventMovie(std::vector<std::int16_t>(50, 77))));
    flash().play();
    // Drains the whole 50-sample sound, so the next pull holds only the restarted one.
    output.pull(100);
    player()->advance(100);
    flash().stopPlay();
    flash().play();
    EXPECT_EQ(left(output.pull(60)), [] {
        std::vector<int> v(60, 0);
        std::fill_n(v.begin(), 50, 77);
        return v;
    }());
    // Two openings mean stopPlay closed the output and play opened it again.
    EXPECT_EQ(output.timesOpened(), 2);
}

TEST_F(MovieSoundTest, StreamSoundFollowsTheFrames)
{
    flash().setMovie(write("stream.swf", streamMovie(4)));
    flash().play();
    // One frame's block is a tenth of a second: each frame's samples in turn,
    // the movie looping to its first frame.
    for (int k = 0; k < 6; ++k) {
        // The movie has 4 frames and loops, so k = 4 gives 1000 again and k = 5 gives 2000; the
        // last advance leaves it on frame 2.
        EXPECT_EQ(left(output.pull(4410)), std::vector<int>(4410, 1000 * (k % 4 + 1))) << "frame " << k;
        player()->advance(100);
    }
    flash().stop();
    EXPECT_TRUE(silent(output.pull(4410)));
    flash().play(); // goes on from the frame it stopped on
    player()->advance(100);
    player()->advance(100);
    // Stopped on frame 2 (3000), play resumes there; the two advances reach frame 3 (4000) and
    // then loop to frame 0 (1000), so the 3000 block is not heard again.
    EXPECT_EQ(left(output.pull(8820)), [] {
        std::vector<int> v(4410, 4000);
        v.resize(8820, 1000);
        return v;
    }());
}

TEST_F(MovieSoundTest, StreamEndsWhereTheTimelineStops)
{
    flash().setMovie(write("stream.swf", streamMovie(4, 1)));
    flash().play();
    // Only the first advance moves the timeline; the Stop on frame 1 makes the other four do
    // nothing.
    for (int k = 0; k < 5; ++k)
        player()->advance(100); // stopped on frame 2 after the first tick
    EXPECT_EQ(left(output.pull(8820)), [] {
        std::vector<int> v(4410, 1000);
        v.resize(8820, 2000);
        return v;
    }());
    // After the two blocks nothing more follows, though the output stays open.
    EXPECT_TRUE(silent(output.pull(4410)));
    EXPECT_TRUE(output.isOpen()) << "the control still plays";
}

TEST_F(MovieSoundTest, CompressedSoundsPlayThroughTheControl)
{
    // ADPCM event sound at 22050 Hz: every decoded sample twice at the output
    // rate, the second between it and the next.
    const auto input = sine(3000, 250, 22050, 10000);
    std::vector<std::int16_t> decoded;
    // `decoded` holds what a decoder gives back from the encoded bytes, so the check below
    // measures only the rate change and not the ADPCM loss.
    const QByteArray adpcm = AdpcmEncoder::encode(input, 1, 4, &decoded);
    flash().setMovie(write("adpcm.swf", eventMovie(input, format(SoundFormat::Adpcm, 2, true, false), adpcm)));
    flash().play();
    // 3000 samples at 22050 become about 6000 at the output rate.
    const auto got = left(output.pull(6000));
    // The loop stops one before the last decoded sample, since each midpoint needs the next one;
    // 100 followed by 103 expects about 101.5, and the tolerance of 1.0 lets it round either way.
    for (std::size_t i = 0; i + 1 < decoded.size(); ++i) {
        ASSERT_EQ(got[2 * i], decoded[i]) << i;
        ASSERT_NEAR(got[2 * i + 1], (decoded[i] + decoded[i + 1]) / 2.0, 1.0) << i;
    }
    flash().stopPlay();

    // MP3 event sound: the tone comes out at 440 Hz.
    const QByteArray mp3 = toneMp3();
    ASSERT_FALSE(mp3.isEmpty());
    SwfWriter w(QSizeF(100, 100), 10);
    const int id = w.defineSound(format(SoundFormat::Mp3, 2, true, false), 10000, mp3, 1105);
    w.startSound(id);
    w.showFrame();
    flash(1).setMovie(write("mp3.swf", w.finish()));
    flash(1).play();
    const auto tone = left(output.pull(20000));
    int crossings = 0;
    for (std::size_t i = 0; i + 1 < tone.size(); ++i)
        crossings += (tone[i] < 0) != (tone[i + 1] < 0);
    // A 440 Hz tone crosses zero 880 times a second, so 20000 samples at 44100 give about 399
    // crossings; the margin of 6 allows for the tone's start and the edges of the window.
    EXPECT_NEAR(crossings, 880.0 * 20000 / 44100, 6);
    // The peak check rules out a near-silent signal that happens to cross zero at the right rate.
    EXPECT_GT(*std::max_element(tone.begin(), tone.end()), 9000);
}

TEST_F(MovieSoundTest, OutputOpensOnlyForMoviesWithSound)
{
    SwfWriter w(QSizeF(100, 100), 10);
    w.showFrame();
    w.showFrame();
    flash(0).setMovie(write("silent.swf", w.finish()));
    flash(0).play();
    // Three frames' worth of time through a movie with no sound definitions.
    player(0)->advance(300);
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(output.timesOpened(), 0);

    flash(1).setMovie(write("sound.swf", eventMovie(std::vector<std::int16_t>(44100, 10))));
    flash(1).play();
    EXPECT_TRUE(output.isOpen());
    flash(0).setMovie(write("sound2.swf", eventMovie(std::vector<std::int16_t>(44100, 5))));
    flash(0).play();
    EXPECT_EQ(output.joined(), 2u);
    // 10 + 5 = 15: at these levels the mix is the plain sum.
    EXPECT_EQ(left(output.pull(4)), std::vector<int>(4, 15)) << "two movies mix";
    flash(1).stop();
    // The output stays open while any movie is still joined.
    EXPECT_TRUE(output.isOpen());
    EXPECT_EQ(left(output.pull(4)), std::vector<int>(4, 5));
    flash(0).stop();
    EXPECT_FALSE(output.isOpen());
    // The second movie joined the already open output without opening it again.
    EXPECT_EQ(output.timesOpened(), 1);
}

TEST_F(MovieSoundTest, ProgramSoundsKeepTheirOwnVoice)
{
    RecordingSoundPlayer sounds;
    flash().setMovie(write("long.swf", eventMovie(std::vector<std::int16_t>(44100, 300))));
    flash().play();
    soundPlayer().play("/suoni/tessera.wav"); // a tile's own sound while the movie sounds
    // The tile's sound is handed to the program's sound player, while the movie's mix keeps only
    // the movie's 300.
    EXPECT_EQ(sounds.played(), QStringList{"/suoni/tessera.wav"});
    EXPECT_EQ(left(output.pull(10)), std::vector<int>(10, 300)) << "the movie's sound goes on";
}

TEST(QtMovieSoundOutputTest, OpenOnlyWhileAMovieHasJoined)
{
    QtMovieSoundOutput out;
    auto movie = std::make_shared<swf::SoundMixer>();
    out.join(movie);
    out.join(movie);
    // Joining the same mixer twice counts it once.
    EXPECT_EQ(out.joined(), 1u);
    // The buffer is prefilled with 7 so an all-zero result proves render wrote it; 32 stereo
    // frames fill its 64 samples.
    std::vector<std::int16_t> buf(64, 7);
    out.render(buf.data(), 32);
    EXPECT_TRUE(silent(buf)) << "a movie with nothing to play gives silence";
    out.leave(movie.get());
    // Leaving the only joined movie closes the output.
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.joined(), 0u);
}

TEST_F(MovieSoundTest, StopSoundsActionSilencesTheMovie)
{
    SwfWriter w(QSizeF(100, 100), 10);
    const int id = w.defineSound(pcm44, 44100, littleEndian16(std::vector<std::int16_t>(44100, 600)));
    StreamHead head;
    head.format = pcm44;
    head.samplesPerFrame = 4410;
    w.soundStreamHead(head);
    w.startSound(id);
    w.soundStreamBlock(littleEndian16(std::vector<std::int16_t>(4410, 50)));
    w.showFrame();
    w.doAction({{Action::StopSounds, 0, {}}});
    w.showFrame();
    w.soundStreamBlock(littleEndian16(std::vector<std::int16_t>(4410, 70)));
    w.startSound(id);
    w.showFrame();
    flash().setMovie(write("stop.swf", w.finish()));
    flash().play();
    // The event sound's 600 and frame 1's stream block of 50 mix to 650.
    EXPECT_EQ(left(output.pull(10)), std::vector<int>(10, 650));
    player()->advance(100); // frame 2 stops every sound of the movie
    // Frame 2 has no stream block, so silence here shows the 600-level event sound was stopped.
    EXPECT_TRUE(silent(output.pull(4410)));
    EXPECT_TRUE(output.isOpen()) << "the movie still plays";
    player()->advance(100); // frame 3 starts them anew
    // Frame 3 restarts the event sound and brings a stream block of 70: 600 + 70 = 670.
    EXPECT_EQ(left(output.pull(10)), std::vector<int>(10, 670));
}
