// Reading sound files: every WAVE form that Windows programs wrote comes
// back at its own rate, channels and level; a damaged or odd file is
// refused, and refused at once, never waited on.
#include "platform/media/SoundFile.h"

#include "support/TempEnvironment.h"
#include "support/WaveFiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zv;
using zv::test::TempEnvironment;

namespace {

// One WAVE encoding to write and read back; subtype is a libsndfile SF_FORMAT_ subtype code.
struct Form {
    const char* name;
    int subtype;
    int channels;
    double tolerance; // the error's RMS allowed, as a share of the signal's RMS
};

// The lossy forms get looser bounds: 8-bit allows 2 percent error, µ-law and A-law 3, the ADPCM
// forms 10.
const Form forms[] = {
    {"8-bit PCM", SF_FORMAT_PCM_U8, 1, 0.02},
    {"16-bit PCM", SF_FORMAT_PCM_16, 1, 0.0001},
    {"16-bit PCM stereo", SF_FORMAT_PCM_16, 2, 0.0001},
    {"24-bit PCM", SF_FORMAT_PCM_24, 1, 0.0001},
    {"32-bit PCM", SF_FORMAT_PCM_32, 1, 0.0001},
    {"float", SF_FORMAT_FLOAT, 1, 0.0001},
    {"float stereo", SF_FORMAT_FLOAT, 2, 0.0001},
    {"IMA ADPCM", SF_FORMAT_IMA_ADPCM, 1, 0.1},
    {"IMA ADPCM stereo", SF_FORMAT_IMA_ADPCM, 2, 0.1},
    {"Microsoft ADPCM", SF_FORMAT_MS_ADPCM, 1, 0.1},
    {"µ-law", SF_FORMAT_ULAW, 1, 0.03},
    {"A-law", SF_FORMAT_ALAW, 1, 0.03},
};

constexpr int rate = 22050;
constexpr std::size_t frames = 6615; // 0.3 s

// Runs `read` on a thread of its own: a read that blocks fails the test
// after a deadline (and a pipe it waits on is opened from the other end, so
// the thread ends) instead of hanging the run.
template <typename Read> auto readWithDeadline(const QString& path, Read read)
{
    // std::launch::async forces a thread of its own, so wait_for can give up on a read that
    // blocks.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << path.toStdString() << ": the read blocks";
        // Opening the FIFO's write end releases a reader blocked in open, and closing it then
        // gives that reader end of file; O_NONBLOCK keeps this side from waiting too, and a failed
        // open is ignored.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return done.get();
}

} // namespace

TEST(SoundFile, EveryWaveFormComesBackAtItsRateChannelsAndLevel)
{
    TempEnvironment env;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        const QString path = env.root() + "/sound.wav";
        const auto wave = zv::test::sineWave(frames, 440, rate, 0.5, f.channels);
        ASSERT_TRUE(zv::test::writeWave(path, f.subtype, rate, f.channels, wave));
        const auto pcm = decodeSoundFile(path);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->rate, rate);
        EXPECT_EQ(pcm->channels, f.channels);
        // ADPCM fills its last block.
        ASSERT_GE(pcm->frames(), frames);
        EXPECT_LE(pcm->frames(), frames + 2048);
        double error = 0, signal = 0;
        // Only the written frames are compared, in interleaved order, so ADPCM padding beyond them
        // is ignored; the float sample is scaled by 32768 to 16-bit units.
        for (std::size_t i = 0; i < frames * std::size_t(f.channels); ++i) {
            const double want = wave[i] * 32768.0;
            error += (pcm->samples[i] - want) * (pcm->samples[i] - want);
            signal += want * want;
        }
        // The ratio is the relative RMS error: 0.1 allows the error's RMS to reach a tenth of the
        // signal's.
        EXPECT_LE(std::sqrt(error / signal), f.tolerance);
    }
}

TEST(SoundFile, SixteenBitSamplesComeBackExactly)
{
    TempEnvironment env;
    // The extremes 32767 and -32768 and the small values ±1 and 2 catch any scaling or rounding;
    // ten samples in two channels make five frames.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 12345, -12345, 256, -256, 2};
    const QString path = env.root() + "/exact.wav";
    ASSERT_TRUE(zv::test::writeWave16(path, 44100, 2, samples));
    const auto pcm = decodeSoundFile(path);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->samples, samples);
    EXPECT_EQ(pcm->rate, 44100);
    EXPECT_EQ(pcm->channels, 2);
}

TEST(SoundFile, MoreThanTwoChannelsKeepTheFirstTwo)
{
    TempEnvironment env;
    std::vector<std::int16_t> samples;
    for (std::int16_t i = 0; i < 50; ++i)
        for (std::int16_t c = 0; c < 4; ++c)
            samples.push_back(std::int16_t(1000 * c + i));
    const QString path = env.root() + "/quad.wav";
    ASSERT_TRUE(zv::test::writeWave16(path, 44100, 4, samples));
    const auto pcm = decodeSoundFile(path);
    ASSERT_TRUE(pcm.has_value());
    ASSERT_EQ(pcm->channels, 2);
    ASSERT_EQ(pcm->frames(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(pcm->samples[2 * i], std::int16_t(i));
        EXPECT_EQ(pcm->samples[2 * i + 1], std::int16_t(1000 + i));
    }
}

TEST(SoundFile, ALinkToASoundIsFollowed)
{
    TempEnvironment env;
    const QString path = env.root() + "/sound.wav";
    ASSERT_TRUE(zv::test::writeWave16(path, 8000, 1, {5, 6, 7}));
    ASSERT_TRUE(QFile::link(path, env.root() + "/link.wav"));
    const auto pcm = decodeSoundFile(env.root() + "/link.wav");
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{5, 6, 7}));
}

// Damaged and odd files, each made by a step of its own.
struct Damaged {
    const char* name;
    std::function<void(const QString& path, const QByteArray& good)> make;
};

TEST(SoundFile, DamagedOrOddFilesAreRefusedAtOnce)
{
    TempEnvironment env;
    const QString goodPath = env.root() + "/good.wav";
    ASSERT_TRUE(zv::test::writeWave(goodPath, SF_FORMAT_PCM_16, rate, 1, zv::test::sineWave(frames, 440, rate, 0.5)));
    // The good file's bytes are the source for the cut and header-based cases.
    const QByteArray good = TempEnvironment::read(goodPath);
    // The untouched file decodes, so each refusal below comes from its damage.
    ASSERT_TRUE(decodeSoundFile(goodPath).has_value());

    const Damaged cases[] = {
        {"the first third", [](const QString& p, const QByteArray& g) { TempEnvironment::write(p, g.left(g.size() / 3)); }},
        {"all but the last byte", [](const QString& p, const QByteArray& g) { TempEnvironment::write(p, g.chopped(1)); }},
        {"cut in the header", [](const QString& p, const QByteArray& g) { TempEnvironment::write(p, g.left(30)); }},
        {"0 bytes", [](const QString& p, const QByteArray&) { TempEnvironment::write(p, {}); }},
        {"garbage",
         [](const QString& p, const QByteArray&) {
             QByteArray b(4096, '\0');
             // A fixed seed makes the garbage the same on every run.
             QRandomGenerator gen(7);
             for (char& c : b)
                 c = char(gen.bounded(256));
             TempEnvironment::write(p, b);
         }},
        {"garbage after a RIFF header",
         [](const QString& p, const QByteArray& g) {
             // The first 12 bytes of a WAVE file are the RIFF id, its size and the WAVE id;
             // everything after them is filler.
             QByteArray b = g.left(12);
             b.append(QByteArray(4000, '\xA5'));
             TempEnvironment::write(p, b);
         }},
        {"no samples", [](const QString& p, const QByteArray&) { zv::test::writeWave16(p, 44100, 1, {}); }},
        {"not a WAVE file",
         [](const QString& p, const QByteArray&) {
             // A well-formed AIFF file under a .wav name.
             zv::test::writeWave(p, SF_FORMAT_PCM_16, rate, 1, zv::test::sineWave(1000, 440, rate, 0.5), SF_FORMAT_AIFF);
         }},
        {"a FIFO", [](const QString& p, const QByteArray&) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
        {"a link to a FIFO",
         [](const QString& p, const QByteArray&) {
             ::mkfifo(QFile::encodeName(p + ".fifo").constData(), 0600);
             // The link makes the decoder look at what the link points to, not at the link itself.
             QFile::link(p + ".fifo", p);
         }},
        {"a folder", [](const QString& p, const QByteArray&) { QDir().mkpath(p); }},
        {"a link to /dev/zero", [](const QString& p, const QByteArray&) { QFile::link("/dev/zero", p); }},
        {"larger than any sound",
         [](const QString& p, const QByteArray& g) {
             // A well-formed header and 17 MB of samples (a sparse file).
             QByteArray b = g.left(44);
             TempEnvironment::write(p, b);
             // Extends the 44-byte header to 17 << 20 = 17,825,792 bytes without writing them, so
             // the file is sparse.
             ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), 17 << 20), 0);
         }},
        {"over five minutes",
         [](const QString& p, const QByteArray&) {
             // 8000 × 301 frames at 8000 Hz is 301 seconds.
             zv::test::writeWave(p, SF_FORMAT_IMA_ADPCM, 8000, 1, std::vector<float>(8000 * 301, 0.25f));
         }},
    };
    int n = 0;
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name, because earlier cases leave FIFOs, folders and links at
        // their paths.
        const QString path = env.root() + QString("/damaged%1.wav").arg(++n);
        c.make(path, good);
        // exists() follows links, so isSymLink() also accepts a link whose target is missing.
        ASSERT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        // The path is captured by value so the reading thread holds its own copy.
        EXPECT_FALSE(readWithDeadline(path, [path] { return decodeSoundFile(path); }).has_value());
    }
}
