// The program's sound player: the file is decoded off the window's thread
// and its samples play on the one sound voice of the audio output; a file
// that cannot be played gives the default sound; a new sound cuts off the
// one before. The samples are pulled from the recording audio output as
// the device would.
#include "platform/media/SoundPlayer.h"

#include "platform/media/MovieSound.h"
#include "platform/media/SoundFile.h"

#include "support/TempEnvironment.h"
#include "support/WaveFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <mutex>

#include <sys/stat.h>

using namespace zv;
using zv::test::TempEnvironment;

TEST(SoundPlayer, RecordingDoubleTakesThePlaceOfTheRealPlayer)
{
    zv::RecordingSoundPlayer outer;
    {
        zv::RecordingSoundPlayer inner;
        zv::soundPlayer().play("/x/a.wav");
        EXPECT_EQ(inner.played(), QStringList{"/x/a.wav"});
        EXPECT_TRUE(outer.played().isEmpty());
    }
    zv::soundPlayer().play("/x/b.wav");
    EXPECT_EQ(outer.played(), QStringList{"/x/b.wav"});
}

TEST(SoundPlayer, DefaultSoundIsInTheProgramFolder)
{
    TempEnvironment env;
    EXPECT_EQ(zv::defaultSoundPath(), env.program() + "suoni/predefinito.wav");
}

TEST(SoundPlayer, ShippedSoundsAreWaveFilesTheDecoderReads)
{
    const QString assets = zv::test::assetsFolder();
    ASSERT_FALSE(assets.isEmpty());
    for (const char* name : {"si.wav", "no.wav", "applauso.wav", "predefinito.wav"}) {
        const auto pcm = decodeSoundFile(assets + "/suoni/" + name);
        ASSERT_TRUE(pcm.has_value()) << name;
        EXPECT_GT(pcm->frames(), std::size_t(pcm->rate / 10)) << name;
        EXPECT_GT(zv::test::rms(pcm->samples), 300) << name << ": heard";
    }
}

namespace {

// Holds the decoding thread before each file until it is let go.
class Gate {
public:
    void hold()
    {
        std::unique_lock lock(mutex_);
        ++reached_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until the thread has reached the gate `n` times.
    bool reached(int n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return reached_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int reached_ = 0;
    bool open_ = false;
};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    SoundPlayerTest()
    {
        // Sounds made here, at 44.1 kHz so that the samples play as they stand.
        QDir().mkpath(env.program() + "suoni");
        zv::test::writeWave16(env.program() + "suoni/predefinito.wav", 44100, 1, constant(3000, 700));
        zv::test::writeWave16(env.root() + "/tile.wav", 44100, 1, constant(2000, -1500));
        zv::test::writeWave16(env.root() + "/long.wav", 44100, 1, constant(44100, 2500));
    }

    static std::vector<std::int16_t> constant(std::size_t n, std::int16_t v) { return std::vector<std::int16_t>(n, v); }

    // Handles the window thread's events until `n` sounds went to the output.
    bool waitPlayed(quint64 n)
    {
        QDeadlineTimer deadline(20000);
        while (player.played() < n && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return player.played() >= n;
    }

    // The left channel of the next `frames` frames.
    std::vector<std::int16_t> pullLeft(std::size_t frames)
    {
        const auto stereo = output.pull(frames);
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }

    TempEnvironment env;
    RecordingMovieSoundOutput output;
    OutputSoundPlayer player;
};

} // namespace

TEST_F(SoundPlayerTest, AFilePlaysItsSamplesOnTheAudioOutput)
{
    EXPECT_FALSE(output.isOpen()) << "no sound yet: the output stays closed";
    player.play(env.root() + "/tile.wav");
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(player.currentSource(), env.root() + "/tile.wav");
    EXPECT_TRUE(output.isOpen());
    auto want = constant(2000, -1500);
    want.resize(2500, 0);
    EXPECT_EQ(pullLeft(2500), want) << "at its own level, then silence";
    output.closeWhenSilent();
    EXPECT_FALSE(output.isOpen()) << "the output closes once the sound is over";
}

TEST_F(SoundPlayerTest, TheOutputIsToldWhenTheSoundEndsAtItsOwnRate)
{
    // Two seconds at 22.05 kHz: the device may close after them, not before.
    const QString path = env.root() + "/slow.wav";
    ASSERT_TRUE(zv::test::writeWave16(path, 22050, 2, constant(2 * 44100, 100)));
    player.play(path);
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(output.soundEnd(), 2000);
    output.pull(44100);
    output.closeWhenSilent();
    EXPECT_TRUE(output.isOpen()) << "one second in, the sound still plays";
    output.pull(44100 + 100);
    output.closeWhenSilent();
    EXPECT_FALSE(output.isOpen());
}

TEST_F(SoundPlayerTest, AnAdpcmSoundPlays)
{
    const QString path = env.root() + "/adpcm.wav";
    ASSERT_TRUE(zv::test::writeWave(path, SF_FORMAT_IMA_ADPCM, 44100, 1, zv::test::sineWave(4410, 441, 44100, 0.5)));
    player.play(path);
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(player.currentSource(), path);
    EXPECT_NEAR(zv::test::rms(pullLeft(4410)), 0.5 * 32768 / std::sqrt(2.0), 0.05 * 32768);
}

TEST_F(SoundPlayerTest, AFileThatCannotBePlayedGivesTheDefaultSoundWithoutHoldingTheWindowThread)
{
    const QString good = env.root() + "/tile.wav";
    const QByteArray bytes = TempEnvironment::read(good);
    const QString dir = env.root() + "/bad/";
    QDir().mkpath(dir);
    TempEnvironment::write(dir + "truncated.wav", bytes.left(bytes.size() / 3));
    TempEnvironment::write(dir + "empty.wav", {});
    TempEnvironment::write(dir + "garbage.wav", QByteArray(5000, '\x7f'));
    ::mkfifo(QFile::encodeName(dir + "fifo.wav").constData(), 0600);
    QDir().mkpath(dir + "folder.wav");
    QFile::link("/dev/zero", dir + "zero.wav");
    TempEnvironment::write(dir + "huge.wav", bytes.left(44));
    ASSERT_EQ(::truncate(QFile::encodeName(dir + "huge.wav").constData(), 100 << 20), 0);

    const QStringList names{"missing.wav", "truncated.wav", "empty.wav", "garbage.wav",
                            "fifo.wav",    "folder.wav",    "zero.wav",  "huge.wav"};
    quint64 n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const double before = threadSeconds();
        player.play(dir + name);
        EXPECT_LT(threadSeconds() - before, 0.05) << "processor time of the call on the window's thread";
        ASSERT_TRUE(waitPlayed(++n));
        EXPECT_EQ(player.currentSource(), defaultSoundPath());
        EXPECT_EQ(pullLeft(3000), constant(3000, 700)) << "the default sound plays";
        // A good file after it still plays.
        player.play(good);
        ASSERT_TRUE(waitPlayed(++n));
        EXPECT_EQ(pullLeft(100), constant(100, -1500));
    }
}

TEST_F(SoundPlayerTest, ThePlayCallReturnsBeforeTheFileIsDecoded)
{
    Gate gate;
    player.setBeforeDecoding([&gate] { gate.hold(); });
    player.play(env.root() + "/tile.wav");
    // The decoding thread stands at the gate, so the call came back without it.
    ASSERT_TRUE(gate.reached(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(player.played(), 0u);
    EXPECT_FALSE(output.soundPlaying());
    gate.open();
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(pullLeft(10), constant(10, -1500));
}

TEST_F(SoundPlayerTest, ANewSoundCutsOffTheOnePlaying)
{
    player.play(env.root() + "/long.wav");
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(pullLeft(1000), constant(1000, 2500));
    player.play(env.root() + "/tile.wav");
    EXPECT_EQ(pullLeft(100), constant(100, 0)) << "the long sound stops at the call";
    ASSERT_TRUE(waitPlayed(2));
    auto want = constant(2000, -1500);
    want.resize(3000, 0);
    EXPECT_EQ(pullLeft(3000), want) << "the new sound plays alone, and the old one never comes back";
}

TEST_F(SoundPlayerTest, ASoundOnTheOpenDeviceDropsWhatTheDeviceHeldOfTheMixBefore)
{
    // A device opened for a sound holds nothing yet; one left open (a sound
    // playing, or just over) holds the mix ahead of what is heard, which
    // would delay the new sound by as much.
    player.play(env.root() + "/long.wav");
    ASSERT_TRUE(waitPlayed(1));
    EXPECT_EQ(output.timesDropped(), 0) << "a device opened for the sound held nothing";
    pullLeft(500);
    player.play(env.root() + "/tile.wav");
    ASSERT_TRUE(waitPlayed(2));
    EXPECT_EQ(output.timesDropped(), 1) << "cutting a sound drops what was queued of it";
    EXPECT_EQ(pullLeft(10), constant(10, -1500)) << "the new sound from its start";
    pullLeft(3000);
    player.play(env.root() + "/tile.wav");
    ASSERT_TRUE(waitPlayed(3));
    EXPECT_EQ(output.timesDropped(), 2) << "on a device still open after a sound, the queued silence is dropped";
    output.pull(3000);
    output.closeWhenSilent();
    ASSERT_FALSE(output.isOpen());
    player.play(env.root() + "/tile.wav");
    ASSERT_TRUE(waitPlayed(4));
    EXPECT_EQ(output.timesDropped(), 2) << "a closed device is opened empty";
}

TEST_F(SoundPlayerTest, ASoundAskedForWhileAnotherIsDecodedReplacesIt)
{
    Gate gate;
    player.setBeforeDecoding([&gate] { gate.hold(); });
    player.play(env.root() + "/long.wav");
    ASSERT_TRUE(gate.reached(1));
    player.play(env.root() + "/tile.wav");
    gate.open();
    ASSERT_TRUE(waitPlayed(1));
    // Whatever the thread decoded meanwhile, only the newest sound plays.
    QCoreApplication::processEvents();
    EXPECT_EQ(player.played(), 1u);
    EXPECT_EQ(player.currentSource(), env.root() + "/tile.wav");
    EXPECT_EQ(pullLeft(100), constant(100, -1500));
}
