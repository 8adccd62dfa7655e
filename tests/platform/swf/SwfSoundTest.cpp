// Sound inside movies: the decoders (uncompressed, ADPCM, MP3), the sound
// tags as the writer makes them, the sounds a player's frames start, and the
// mixing of event and stream sounds.
#include "SwfSoundTestSupport.h"
#include "SwfTestSupport.h"

#include "platform/swf/SwfReader.h"
#include "platform/swf/SwfSoundMixer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace zv::swf;
using namespace zv::swf::test;

namespace {

// Wraps one sound definition with id 1 for decodeSound; the seek defaults to 0.
SoundDef soundDef(const SoundFormat& f, std::uint32_t count, const QByteArray& data, std::int16_t seek = 0)
{
    SoundDef d;
    d.id = 1;
    d.format = f;
    d.sampleCount = count;
    d.data = data;
    d.seekSamples = seek;
    return d;
}

// Mixes `frames` output frames of `m` and gives them as integers.
std::vector<int> mixed(SoundMixer& m, std::size_t frames)
{
    // Interleaved stereo, two floats per output frame, zeroed before the mixer writes into it.
    std::vector<float> buf(frames * 2, 0.f);
    m.mixInto(buf.data(), frames);
    std::vector<int> out;
    for (float v : buf)
        out.push_back(int(std::lround(v)));
    return out;
}

// Takes every second value starting at c, so 0 gives the left channel and 1 the right.
std::vector<int> channel(const std::vector<int>& stereo, int c)
{
    std::vector<int> out;
    for (std::size_t i = std::size_t(c); i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

// Builds a Start event directly, as a player would hand it to the mixer. The samples go into a
// shared Pcm with the given rate and channel count, and info into a shared SoundInfo.
SoundEvent startEvent(std::uint16_t id, std::vector<std::int16_t> samples, int rate, int channels, SoundInfo info = {})
{
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = rate;
    pcm->channels = channels;
    pcm->samples = std::move(samples);
    SoundEvent e;
    e.kind = SoundEvent::Start;
    e.soundId = id;
    e.pcm = pcm;
    e.info = std::make_shared<SoundInfo>(std::move(info));
    return e;
}

// Builds a Block event for a stream number and frame. Its StreamHead carries only the format, and
// data is the raw block body.
SoundEvent blockEvent(int stream, int frame, const SoundFormat& f, const QByteArray& data)
{
    auto head = std::make_shared<StreamHead>();
    head->format = f;
    SoundEvent e;
    e.kind = SoundEvent::Block;
    e.stream = stream;
    e.frame = frame;
    e.head = head;
    e.data = data;
    return e;
}

} // namespace

// --- uncompressed ----------------------------------------------------------------

TEST(SwfSoundDecode, UncompressedFormats)
{
    struct Case {
        const char* what;
        SoundFormat format;
        QByteArray data;
        std::uint32_t count;
        std::vector<std::int16_t> want;
    };
    // An 8-bit value v becomes (v − 128)·256, so 0xff gives 127·256 and 0x00 gives −32768. 16-bit
    // pairs are low byte first, so 34 12 gives 0x1234. The last two cases take the smaller of the
    // sample count and the whole samples present: 6 bytes with count 2 give 2, and 3 bytes with
    // count 10 give 1.
    const Case cases[] = {
        {"8-bit is unsigned, 128 is silence",
         format(SoundFormat::PcmLittle, 1, false, false),
         QByteArray("\x80\xff\x00\x81", 4),
         4,
         {0, 127 * 256, -128 * 256, 256}},
        {"8-bit the same in format 0",
         format(SoundFormat::PcmNative, 1, false, false),
         QByteArray("\x80\x00", 2),
         2,
         {0, -32768}},
        {"16-bit little-endian",
         format(SoundFormat::PcmLittle, 3, true, false),
         QByteArray("\x34\x12\xff\xff", 4),
         2,
         {0x1234, -1}},
        {"16-bit format 0 read little-endian",
         format(SoundFormat::PcmNative, 3, true, false),
         QByteArray("\x34\x12\x00\x80", 4),
         2,
         {0x1234, -32768}},
        {"stereo stays interleaved",
         format(SoundFormat::PcmLittle, 2, true, true),
         QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00", 8),
         2,
         {1, 2, 3, 4}},
        {"cut to the sample count",
         format(SoundFormat::PcmLittle, 3, true, false),
         QByteArray("\x01\x00\x02\x00\x03\x00", 6),
         2,
         {1, 2}},
        {"a short tag plays what is there",
         format(SoundFormat::PcmLittle, 3, true, false),
         QByteArray("\x01\x00\x02", 3),
         10,
         {1}},
    };
    for (const Case& c : cases) {
        const Pcm pcm = decodeSound(soundDef(c.format, c.count, c.data));
        EXPECT_EQ(pcm.samples, c.want) << c.what;
        // Channel count follows the stereo flag, and the rate follows the format's rate field.
        EXPECT_EQ(pcm.channels, c.format.stereo ? 2 : 1) << c.what;
        EXPECT_EQ(pcm.rate, c.format.rate()) << c.what;
    }
}

TEST(SwfSoundDecode, FormatByteAndRates)
{
    const SoundFormat f = SoundFormat::fromByte(0x2E); // MP3, 44 kHz, 16-bit, mono
    EXPECT_EQ(f.codec, SoundFormat::Mp3);
    EXPECT_EQ(f.rate(), 44100);
    EXPECT_TRUE(f.sixteenBit);
    EXPECT_FALSE(f.stereo);
    EXPECT_EQ(f.toByte(), 0x2E);
    // These three bytes give rates 5512, 11025 and 22050; byte 0x01 is also read as stereo.
    EXPECT_EQ(SoundFormat::fromByte(0x01).rate(), 5512);
    EXPECT_EQ(SoundFormat::fromByte(0x05).rate(), 11025);
    EXPECT_EQ(SoundFormat::fromByte(0x09).rate(), 22050);
    EXPECT_TRUE(SoundFormat::fromByte(0x01).stereo);
    EXPECT_FALSE(SoundFormat::fromByte(0x60).playable()) << "Nellymoser is not played";
}

// --- ADPCM ---------------------------------------------------------------------------

TEST(SwfSoundDecode, AdpcmOneCodeByHand)
{
    // 4-bit codes; a packet of initial sample 1000 and index 20 (step 50),
    // then the code 1011: sign set, magnitude 011 -> 50/8 + 50/2 + 50/4 =
    // 6 + 25 + 12 = 43 down, index 19 (step 45); then 0111: 5 + 45 + 22 + 11
    // = 83 up.
    BitWriter w;
    // Packet layout as this test writes it: a 2-bit code-size field (2 here, for 4-bit codes),
    // then a 16-bit initial sample and a 6-bit step index, then one code per sample.
    w.ub(2, 2);
    w.sb(1000, 16);
    w.ub(20, 6);
    w.ub(0b1011, 4);
    w.ub(0b0111, 4);
    const QByteArray data = w.data();
    std::vector<std::int16_t> out;
    // The limit of 100 is above what the data holds, so every whole code is decoded. The initial
    // sample is output first: 1000, then 1000 − 43 = 957, then 957 + 83 = 1040.
    decodeAdpcm(data.constData(), std::size_t(data.size()), false, 100, out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 957, 1040}));
}

TEST(SwfSoundDecode, AdpcmClampsSampleAndIndex)
{
    // 2-bit codes from index 63 (step 3024): fifteen "down" codes pin the
    // sample at -32768 and raise the index by 2 each, to the last entry, 88,
    // and no further; then "up" codes of magnitude 0 add step >> 1: 32767 >> 1
    // at index 88, and 29794 >> 1 at 87.
    BitWriter w;
    w.ub(0, 2);
    w.sb(-30000, 16);
    w.ub(63, 6);
    for (int i = 0; i < 15; ++i)
        w.ub(0b11, 2);
    w.ub(0b00, 2);
    w.ub(0b00, 2);
    const QByteArray data = w.data();
    std::vector<std::int16_t> out;
    // The data holds 2 + 16 + 6 + 17·2 = 58 bits, which is 8 bytes. The 6 padding bits could pass
    // for 3 more codes, so the limit of 18 (the initial sample plus 17 codes) keeps exactly what
    // was written.
    decodeAdpcm(data.constData(), std::size_t(data.size()), false, 18, out);
    ASSERT_EQ(out.size(), 18u);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(out[std::size_t(i)], -32768) << i;
    EXPECT_EQ(out[16], -32768 + 16383);
    EXPECT_EQ(out[17], -32768 + 16383 + 14897);
}

TEST(SwfSoundDecode, AdpcmEveryCodeSizeMonoAndStereoAcrossPackets)
{
    for (int n = 2; n <= 5; ++n) {
        for (int channels = 1; channels <= 2; ++channels) {
            // 4096·2 + 777 = 8969 frames: two full 4096-frame packets and a third of 777.
            const std::size_t frames = 4096 * 2 + 777; // three packets, the last one short
            const auto input = sine(frames, 300, 22050, 9000, channels);
            std::vector<std::int16_t> expected;
            const QByteArray data = AdpcmEncoder::encode(input, channels, n, &expected);
            // The data holds its header bits per packet and n bits per code and channel.
            const std::size_t packets = 3;
            // 2 bits for the code size, 22 header bits per packet and channel, and n bits per
            // channel for every frame except each packet's first, which its header carries. For n
            // = 2 mono that is 2 + 66 + 2·8966 = 18000 bits, exactly 2250 bytes.
            const std::size_t bits = 2 + packets * 22 * std::size_t(channels) + (frames - packets) * std::size_t(n * channels);
            EXPECT_EQ(std::size_t(data.size()), (bits + 7) / 8) << n << " bits, " << channels << " channels";

            // Rate field 2 is expected to decode at 22050 Hz, as checked below.
            const Pcm pcm =
                decodeSound(soundDef(format(SoundFormat::Adpcm, 2, true, channels == 2), std::uint32_t(frames), data));
            EXPECT_EQ(pcm.channels, channels);
            EXPECT_EQ(pcm.rate, 22050);
            ASSERT_EQ(pcm.samples.size(), expected.size()) << n << " bits, " << channels << " channels";
            EXPECT_EQ(pcm.samples, expected) << n << " bits, " << channels << " channels";
            // The packet headers restart the prediction on the input itself.
            EXPECT_EQ(pcm.samples[4096 * std::size_t(channels)], input[4096 * std::size_t(channels)]);
            // 2- and 3-bit codes are only checked for bit-exact agreement with the encoder. With 4
            // or 5 bits, the mean absolute error against the sine must also stay under 400 and
            // 150.
            if (n >= 4) { // and the codes follow the sine closely
                double err = 0;
                for (std::size_t i = 0; i < input.size(); ++i)
                    err += std::abs(double(pcm.samples[i]) - input[i]);
                EXPECT_LT(err / double(input.size()), n == 5 ? 150 : 400) << n << " bits";
            }
        }
    }
}

TEST(SwfSoundDecode, AdpcmPaddingCodesAreCutToTheSampleCount)
{
    // 2-bit mono: 2 + 22 + 2·(N − 1) bits; with N = 4 that is 30 bits, so the
    // padding of the last byte could be read as one more code.
    const auto input = ramp(4, 0, 300);
    const QByteArray data = AdpcmEncoder::encode(input, 1, 2);
    ASSERT_EQ(data.size(), 4);
    EXPECT_EQ(decodeSound(soundDef(format(SoundFormat::Adpcm, 1, true, false), 4, data)).samples.size(), 4u);
    std::vector<std::int16_t> all;
    decodeAdpcm(data.constData(), std::size_t(data.size()), false, 100, all);
    EXPECT_EQ(all.size(), 5u) << "without a count the whole codes of the padding are decoded";
    // A single byte has fewer bits than a packet header needs, so nothing is decoded.
    EXPECT_TRUE(decodeSound(soundDef(format(SoundFormat::Adpcm, 1, true, false), 4, QByteArray("\x40", 1))).samples.empty())
        << "too short for a packet header";
}

// --- MP3 -----------------------------------------------------------------------------

TEST(SwfSoundDecode, Mp3DecodesTheToneAndTrimsSeekAndCount)
{
    const QByteArray mp3 = toneMp3();
    ASSERT_FALSE(mp3.isEmpty());
    // A count of 100000 is above what the data holds, so nothing is cut by the count.
    const Pcm all = decodeSound(soundDef(format(SoundFormat::Mp3, 2, true, false), 100000, mp3));
    EXPECT_EQ(all.rate, 22050);
    EXPECT_EQ(all.channels, 1);
    const auto frames = mp3Frames(mp3);
    ASSERT_GT(frames.size(), 10u);
    EXPECT_EQ(all.frames(), frames.size() * 576) << "every frame gives 576 samples; nothing is trimmed by the library";

    // Zero crossings of the middle part: 880 per second for 440 Hz.
    const std::size_t from = 3000, to = 9000;
    int crossings = 0;
    double power = 0;
    for (std::size_t i = from; i < to; ++i) {
        crossings += (all.samples[i] < 0) != (all.samples[i + 1] < 0);
        power += double(all.samples[i]) * all.samples[i];
    }
    // 6000 samples at 22050 Hz last about 0.272 s, which at 880 crossings per second gives about
    // 239.5 crossings; a margin of 4 is allowed.
    EXPECT_NEAR(crossings, 880.0 * double(to - from) / 22050, 4);
    // The RMS of a sine with amplitude 12000 is 12000/√2 ≈ 8485; a margin of 900 is allowed.
    EXPECT_NEAR(std::sqrt(power / double(to - from)), 12000 / std::sqrt(2.0), 900);

    // SeekSamples are skipped, SampleCount samples kept.
    const Pcm trimmed = decodeSound(soundDef(format(SoundFormat::Mp3, 2, true, false), 5000, mp3, 1105));
    ASSERT_EQ(trimmed.frames(), 5000u);
    EXPECT_TRUE(std::equal(trimmed.samples.begin(), trimmed.samples.end(), all.samples.begin() + 1105));
    EXPECT_EQ(decodeSound(soundDef(format(SoundFormat::Mp3, 2, true, false), 100, mp3, -50)).samples,
              std::vector<std::int16_t>(all.samples.begin(), all.samples.begin() + 100))
        << "a negative seek counts as none";
}

TEST(SwfSoundDecode, Mp3FedInPiecesGivesTheSameSamples)
{
    const QByteArray mp3 = toneMp3();
    const Pcm whole = decodeSound(soundDef(format(SoundFormat::Mp3, 2, true, false), 100000, mp3));
    // One decoder fed a frame per call must give the same samples as decoding the whole data at
    // once, so it carries state across calls.
    Mp3Decoder dec;
    std::vector<std::int16_t> pieces;
    for (const QByteArray& f : mp3Frames(mp3))
        dec.decode(f.constData(), std::size_t(f.size()), 100000, pieces);
    EXPECT_EQ(pieces, whole.samples);
}

TEST(SwfSoundDecode, DamagedDataDecodesToWhatItCan)
{
    const QByteArray junk("\xff\xfb\x00\x00garbage that is no MPEG audio at all", 40);
    // Junk data may give something or nothing, but never more than the sample count.
    EXPECT_TRUE(decodeSound(soundDef(format(SoundFormat::Mp3, 3, true, false), 1000, junk)).samples.size() <= 1000);
    // The first 500 bytes hold some whole frames: some samples come out, fewer than five frames'
    // worth.
    QByteArray cut = toneMp3().left(500);
    const Pcm part = decodeSound(soundDef(format(SoundFormat::Mp3, 2, true, false), 100000, cut));
    EXPECT_GT(part.frames(), 0u);
    EXPECT_LT(part.frames(), 576u * 5);
}

// --- tags and frames -----------------------------------------------------------------------

TEST(SwfSoundTags, WriterMadeSoundTagsReadBack)
{
    SwfWriter w = movie100();
    const auto samples = ramp(100, -50, 3);
    // A 100-sample ramp stored as 16-bit little-endian PCM; the read-back below must decode to the
    // same samples.
    const int id = w.defineSound(format(SoundFormat::PcmLittle, 3, true, false), 100, littleEndian16(samples));
    const int mp3 = w.defineSound(format(SoundFormat::Mp3, 2, true, false), 200, toneMp3(), 1105);
    // Naming the ramp "Ramp" lets startSound2 below refer to it by class name.
    w.symbolClass({{id, "Ramp"}});
    StreamHead head;
    head.format = format(SoundFormat::Adpcm, 1, true, true);
    head.samplesPerFrame = 1102;
    w.soundStreamHead(head);
    SoundInfo info;
    info.inPoint = 10;
    info.outPoint = 4000;
    info.loops = 3;
    info.syncNoMultiple = true;
    // Each point is {pos44, left, right}, as the read-back of envelope[1] below shows.
    info.envelope = {{0, 0, 32768}, {44100, 32768, 0}};
    w.startSound(id, info);
    // The block follows the start in frame 0, and the read-back expects the frame's sounds in that
    // order.
    w.soundStreamBlock(QByteArray("\x01\x02\x03", 3));
    w.showFrame();
    SoundInfo stop;
    stop.syncStop = true;
    // Frame 1 stops the sound by class name instead of by id.
    w.startSound2("Ramp", stop);
    w.showFrame();

    auto m = Movie::parse(w.finish());
    ASSERT_TRUE(m->isValid());
    EXPECT_TRUE(m->hasSound());
    const SoundDef* def = m->sounds().find(std::uint16_t(id));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->sampleCount, 100u);
    EXPECT_EQ(def->format.toByte(), format(SoundFormat::PcmLittle, 3, true, false).toByte());
    // decoded runs the definition through the decoder and must return the original ramp.
    EXPECT_EQ(m->sounds().decoded(*def)->samples, samples);
    EXPECT_EQ(m->sounds().findByName("Ramp"), def);
    EXPECT_EQ(m->sounds().findByName("ramp"), nullptr) << "class names are exact";
    const SoundDef* mp3Def = m->sounds().find(std::uint16_t(mp3));
    ASSERT_NE(mp3Def, nullptr);
    EXPECT_EQ(mp3Def->seekSamples, 1105);
    EXPECT_EQ(mp3Def->data, toneMp3());

    const Timeline& tl = m->timeline();
    ASSERT_TRUE(tl.stream);
    EXPECT_EQ(tl.stream->format.toByte(), head.format.toByte());
    EXPECT_EQ(tl.stream->samplesPerFrame, 1102);
    ASSERT_EQ(tl.frames.size(), 2u);
    // Frame 0 holds the start and the stream block, and the head is kept on the timeline, not as a
    // frame sound.
    ASSERT_EQ(tl.frames[0].sounds.size(), 2u);
    const FrameSound& start = tl.frames[0].sounds[0];
    EXPECT_EQ(start.kind, FrameSound::Start);
    EXPECT_EQ(start.id, id);
    EXPECT_EQ(start.info->inPoint, 10u);
    EXPECT_EQ(start.info->outPoint, 4000u);
    EXPECT_EQ(start.info->loops, 3);
    EXPECT_TRUE(start.info->syncNoMultiple);
    EXPECT_FALSE(start.info->syncStop);
    ASSERT_EQ(start.info->envelope.size(), 2u);
    EXPECT_EQ(start.info->envelope[1].pos44, 44100u);
    EXPECT_EQ(start.info->envelope[1].right, 0);
    EXPECT_EQ(tl.frames[0].sounds[1].kind, FrameSound::Block);
    EXPECT_EQ(tl.frames[0].sounds[1].block, QByteArray("\x01\x02\x03", 3));
    ASSERT_EQ(tl.frames[1].sounds.size(), 1u);
    EXPECT_EQ(tl.frames[1].sounds[0].kind, FrameSound::StartByName);
    EXPECT_EQ(tl.frames[1].sounds[0].className, "Ramp");
    EXPECT_TRUE(tl.frames[1].sounds[0].info->syncStop);
}

TEST(SwfSoundTags, SilentMovieHasNoSound)
{
    SwfWriter w = movie100();
    w.place(1, rectShape(w, {0, 0, 10, 10}, Qt::red));
    w.showFrame();
    EXPECT_FALSE(Movie::parse(w.finish())->hasSound());
}

TEST(SwfSoundTags, SoundHeadWithoutLatencyAndTruncatedTagsAreRead)
{
    SwfWriter w = movie100();
    BitWriter h; // an MP3 head without LatencySeek
    h.u8(0x2A);
    h.u8(0x2A);
    // The samples-per-frame value; the LatencySeek field that would follow is left out.
    h.u16(1837);
    w.tag(18, h.data());
    w.tag(15, QByteArray("\x05", 1));         // StartSound cut inside its id
    w.tag(14, QByteArray("\x07\x00\x3E", 3)); // DefineSound cut before its count
    w.showFrame();
    auto m = Movie::parse(w.finish());
    ASSERT_TRUE(m->timeline().stream);
    // A head without LatencySeek reads its samples per frame and takes 0 for the seek.
    EXPECT_EQ(m->timeline().stream->samplesPerFrame, 1837);
    EXPECT_EQ(m->timeline().stream->latencySeek, 0);
    // The truncated DefineSound defines nothing, and the truncated StartSound adds no frame sound.
    EXPECT_EQ(m->sounds().find(7), nullptr);
    EXPECT_TRUE(m->timeline().frames[0].sounds.empty());
}

// --- the sounds a player's frames start ---------------------------------------------------------

namespace {

// Frame f (0-based) of the main timeline starts sound `ids[f]` when not 0.
std::shared_ptr<const Movie> startsMovie(const std::vector<int>& startsInFrames, int* soundId, bool stopAtLast = false)
{
    // Defines a 4-sample ramp and gives frame f startsInFrames[f] StartSound tags. With
    // stopAtLast, a Stop action is added to the last frame.
    SwfWriter w = movie100();
    *soundId = w.defineSound(format(SoundFormat::PcmLittle, 3, true, false), 4, littleEndian16(ramp(4, 1)));
    for (std::size_t f = 0; f < startsInFrames.size(); ++f) {
        for (int k = 0; k < startsInFrames[f]; ++k)
            w.startSound(*soundId);
        if (stopAtLast && f + 1 == startsInFrames.size())
            w.doAction({{Action::Stop, 0, {}}});
        w.showFrame();
    }
    return Movie::parse(w.finish());
}

} // namespace

TEST(SwfSoundPlayer, FramesStartTheirSoundsOnlyWhileHeard)
{
    int id = 0;
    // Frame 0 starts the sound once, frame 1 not at all, and frame 2 twice.
    auto m = startsMovie({1, 0, 2}, &id);
    Player p(m);
    EXPECT_TRUE(p.takeSoundEvents().empty()) << "not heard yet";
    p.tick();
    p.tick(); // frame 2, unheard
    EXPECT_TRUE(p.takeSoundEvents().empty());
    p.setSoundLive(true);
    // Going live on frame 2 gives nothing: only frame 0's sounds are held back until the movie is
    // heard.
    EXPECT_TRUE(p.takeSoundEvents().empty()) << "only the first frame waits for being heard";
    // From frame 2 the movie loops back to frame 0, whose single start is now heard.
    p.tick(); // loops to frame 0
    auto events = p.takeSoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, SoundEvent::Start);
    EXPECT_EQ(events[0].soundId, id);
    ASSERT_TRUE(events[0].pcm);
    EXPECT_EQ(events[0].pcm->samples, ramp(4, 1));
    p.tick();
    EXPECT_TRUE(p.takeSoundEvents().empty());
    p.tick();
    // Frame 2 starts its sound twice, giving two events.
    EXPECT_EQ(p.takeSoundEvents().size(), 2u);
    p.setSoundLive(false);
    p.tick();
    // Once the movie is no longer live, frame sounds give no events.
    EXPECT_TRUE(p.takeSoundEvents().empty());
}

TEST(SwfSoundPlayer, FirstFrameSoundsWaitForBeingHeard)
{
    int id = 0;
    auto m = startsMovie({1, 1}, &id);
    Player p(m);
    p.stop();
    // Stopped on frame 0, going live still delivers frame 0's start once.
    p.setSoundLive(true); // a movie loaded at rest, then played
    EXPECT_EQ(p.takeSoundEvents().size(), 1u);
    p.setSoundLive(false);
    p.setSoundLive(true); // stopped and played again without moving
    // Going live again without moving gives frame 0's start again.
    EXPECT_EQ(p.takeSoundEvents().size(), 1u);
    p.play();
    p.tick();
    EXPECT_EQ(p.takeSoundEvents().size(), 1u);
    // Rewinding to frame 0 while live gives its start at once, without waiting for a tick.
    p.rewind(); // back to the first frame while heard
    EXPECT_EQ(p.takeSoundEvents().size(), 1u);
    p.setSoundLive(false);
    p.setSoundLive(true);
    EXPECT_EQ(p.takeSoundEvents().size(), 1u);
}

TEST(SwfSoundPlayer, SpriteSoundsAndStreamsCountPerTimeline)
{
    SwfWriter w = movie100(10);
    // A two-sample sound that each sprite instance starts in its first frame.
    const int id = w.defineSound(format(SoundFormat::PcmLittle, 3, true, false), 2, littleEndian16({7, 8}));
    TimelineWriter sprite;
    StreamHead head;
    head.format = format(SoundFormat::PcmLittle, 3, true, false);
    // Both the sprite and the main timeline use this head, 4410 samples per frame.
    head.samplesPerFrame = 4410;
    sprite.soundStreamHead(head);
    sprite.startSound(id);
    sprite.soundStreamBlock(littleEndian16({1, 1}));
    sprite.showFrame();
    sprite.soundStreamBlock(littleEndian16({2, 2}));
    sprite.showFrame();
    const int spriteId = w.defineSprite(sprite);
    w.soundStreamHead(head);
    // Two instances of the same sprite, each with its own timeline and stream.
    w.place(1, spriteId);
    w.place(2, spriteId);
    w.soundStreamBlock(littleEndian16({9}));
    // The main timeline stops in its first frame, so only the sprites advance on later ticks.
    w.doAction({{Action::Stop, 0, {}}});
    w.showFrame();
    w.showFrame();
    auto m = Movie::parse(w.finish());
    Player p(m);
    p.setSoundLive(true);
    auto events = p.takeSoundEvents();
    // The main frame's block, and each sprite's start and block.
    ASSERT_EQ(events.size(), 5u);
    std::map<int, int> blocksPerStream;
    int starts = 0;
    for (const SoundEvent& e : events) {
        if (e.kind == SoundEvent::Block) {
            ++blocksPerStream[e.stream];
            EXPECT_EQ(e.frame, 0);
        } else {
            ++starts;
        }
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(blocksPerStream.size(), 3u) << "the main timeline and each sprite have their own stream";
    p.tick(); // main stopped by its action; the sprites go on
    events = p.takeSoundEvents();
    // Each sprite gives only its frame-1 block, {2, 2}; the stopped main timeline gives nothing
    // and the sprites start no new sounds.
    ASSERT_EQ(events.size(), 2u);
    for (const SoundEvent& e : events) {
        EXPECT_EQ(e.kind, SoundEvent::Block);
        EXPECT_EQ(e.frame, 1);
        EXPECT_EQ(e.data, littleEndian16({2, 2}));
    }
}

// --- mixing --------------------------------------------------------------------------------

TEST(SwfSoundMix, EventSoundAtTheOutputRateIsCopied)
{
    SoundMixer m;
    // ramp(1000, -500) runs from −500 to 499, and the mixer output matches it sample for sample.
    m.apply(startEvent(1, ramp(1000, -500), 44100, 1));
    auto out = mixed(m, 1200);
    std::vector<int> want(1200, 0);
    std::iota(want.begin(), want.begin() + 1000, -500);
    EXPECT_EQ(channel(out, 0), want);
    EXPECT_EQ(channel(out, 1), want) << "mono plays on both sides";
    // After its 1000 samples the voice has ended and the following output is silence.
    EXPECT_FALSE(m.sounding());

    // Stereo samples are interleaved left, right; after the two frames the third is silence.
    m.apply(startEvent(2, {100, -100, 200, -200}, 44100, 2));
    out = mixed(m, 3);
    EXPECT_EQ(out, (std::vector<int>{100, -100, 200, -200, 0, 0}));
}

TEST(SwfSoundMix, LowerRatesAreInterpolated)
{
    SoundMixer m;
    // At 11025 Hz each source sample spans 4 output samples.
    m.apply(startEvent(1, {0, 400, 800, 1200}, 11025, 1));
    // Four output samples per source sample, on a straight line between them.
    EXPECT_EQ(channel(mixed(m, 14), 0),
              (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1200}));
    // The last source sample holds for its 4 outputs, which are output indices 12..15 across both
    // calls, and then silence follows.
    EXPECT_EQ(channel(mixed(m, 4), 0), (std::vector<int>{1200, 1200, 0, 0}));
}

TEST(SwfSoundMix, VoicesAddUpAndClampOnlyAtTheOutput)
{
    SoundMixer m;
    m.apply(startEvent(1, std::vector<std::int16_t>(4, 30000), 44100, 1));
    // Without a sync flag, the same id starts a second voice alongside the first.
    m.apply(startEvent(1, std::vector<std::int16_t>(4, 30000), 44100, 1)); // "event" sync: another instance
    EXPECT_EQ(m.eventVoices(), 2u);
    // 30000 + 30000 = 60000 comes out of mixInto unclamped, beyond the 16-bit range.
    EXPECT_EQ(channel(mixed(m, 2), 0), (std::vector<int>{60000, 60000}));
}

TEST(SwfSoundMix, SyncStopAndNoMultiple)
{
    SoundMixer m;
    SoundInfo once;
    once.syncNoMultiple = true;
    m.apply(startEvent(5, std::vector<std::int16_t>(100, 10), 44100, 1, once));
    m.apply(startEvent(5, std::vector<std::int16_t>(100, 10), 44100, 1, once));
    EXPECT_EQ(m.eventVoices(), 1u) << "\"start\" sync does not start a playing sound again";
    m.apply(startEvent(6, std::vector<std::int16_t>(100, 1), 44100, 1));
    SoundInfo stop;
    stop.syncStop = true;
    // A stop event needs no samples; only the voices of sound 5 are ended.
    SoundEvent e = startEvent(5, {}, 44100, 1, stop);
    m.apply(e);
    EXPECT_EQ(m.eventVoices(), 1u);
    // Sound 6 keeps playing at 1 per sample.
    EXPECT_EQ(channel(mixed(m, 2), 0), (std::vector<int>{1, 1})) << "only sound 5 stopped";
    m.stopAll();
    EXPECT_FALSE(m.sounding());
    EXPECT_EQ(channel(mixed(m, 2), 0), (std::vector<int>{0, 0}));
}

TEST(SwfSoundMix, InOutPointsInFortyFourKilohertzUnitsAndLoops)
{
    SoundMixer m;
    SoundInfo info;
    // inPoint 8 at 44100-Hz units is 8/4 = source sample 2 at 11025 Hz; outPoint 20 is sample 5.
    info.inPoint = 8;   // source sample 2 at 11025 Hz
    info.outPoint = 20; // up to source sample 5
    info.loops = 2;
    std::vector<std::int16_t> src;
    for (int i = 0; i < 10; ++i)
        src.push_back(std::int16_t(1000 * i));
    m.apply(startEvent(1, src, 11025, 1, info));
    const auto out = channel(mixed(m, 30), 0);
    // Samples 2, 3, 4 (each four times, rising to the next), twice, then silence.
    std::vector<int> want;
    for (int loop = 0; loop < 2; ++loop)
        for (int s = 2; s <= 4; ++s)
            for (int k = 0; k < 4; ++k)
                want.push_back(s == 4 ? 4000 : 1000 * s + 250 * k);
    want.resize(30, 0);
    EXPECT_EQ(out, want);
}

TEST(SwfSoundMix, EnvelopeScalesEachSide)
{
    SoundMixer m;
    SoundInfo info;
    // Points are {pos44, left, right}. Because the third point lies before the second, it is taken
    // at position 4.
    info.envelope = {{0, 32768, 0}, {4, 0, 32768}, {2, 5000, 5000}}; // the last one goes back: it counts at 4
    m.apply(startEvent(1, std::vector<std::int16_t>(8, 8000), 44100, 1, info));
    const auto out = mixed(m, 8);
    // Left falls linearly from 32768 at 0 to 0 at 4: 8000, 6000, 4000, 2000. From 4 on, the level
    // is 5000, and 8000·5000/32768 ≈ 1220.7, which rounds to 1221.
    EXPECT_EQ(channel(out, 0), (std::vector<int>{8000, 6000, 4000, 2000, 1221, 1221, 1221, 1221}));
    EXPECT_EQ(channel(out, 1), (std::vector<int>{0, 2000, 4000, 6000, 1221, 1221, 1221, 1221}));
}

TEST(SwfSoundMix, StreamBlocksPlayInOrderAfterALittleIsBuffered)
{
    SoundMixer m;
    const SoundFormat f = format(SoundFormat::PcmLittle, 3, true, false);
    // 2205 samples a block: less than the tenth of a second the stream waits for.
    m.apply(blockEvent(1, 0, f, littleEndian16(std::vector<std::int16_t>(2205, 1))));
    EXPECT_EQ(channel(mixed(m, 100), 0), std::vector<int>(100, 0)) << "waiting for the next block";
    m.apply(blockEvent(1, 1, f, littleEndian16(std::vector<std::int16_t>(2205, 2))));
    // With the second block, 4410 samples (0.1 s) are buffered, so both play back to back: output
    // 2204 is the last 1 and output 2205 the first 2.
    auto out = channel(mixed(m, 4410 + 10), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), 1), 2205);
    EXPECT_EQ(std::count(out.begin(), out.end(), 2), 2205);
    EXPECT_EQ(out[2204], 1);
    EXPECT_EQ(out[2205], 2);
    EXPECT_FALSE(m.sounding());
    // Another stream (a sprite's) mixes beside it.
    m.apply(blockEvent(1, 2, f, littleEndian16(std::vector<std::int16_t>(4410, 3))));
    m.apply(blockEvent(2, 0, f, littleEndian16(std::vector<std::int16_t>(4410, 10))));
    out = channel(mixed(m, 10), 0);
    EXPECT_EQ(out, std::vector<int>(10, 13));
}

TEST(SwfSoundMix, ShortStreamPlaysAfterAQuarterSecondWait)
{
    SoundMixer m;
    // Three samples never reach a tenth of a second, so the stream waits 11025 output frames, a
    // quarter second at 44100 Hz, and then plays them.
    m.apply(blockEvent(1, 0, format(SoundFormat::PcmLittle, 3, true, false), littleEndian16({5, 6, 7})));
    auto out = channel(mixed(m, 11025), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 11025);
    out = channel(mixed(m, 4), 0);
    EXPECT_EQ(out, (std::vector<int>{5, 6, 7, 0}));
}

TEST(SwfSoundMix, StreamAheadOfItsOutputKeepsOnlyTheLastSecond)
{
    SoundMixer m;
    const SoundFormat f = format(SoundFormat::PcmLittle, 3, true, false);
    // Thirty blocks of 4410 samples are three seconds. Only the last 44100 samples, blocks 20..29,
    // are kept, so output 0 is 20, output 44099 is 29, and then silence.
    for (int k = 0; k < 30; ++k) // three seconds fed, nothing taken
        m.apply(blockEvent(1, k, f, littleEndian16(std::vector<std::int16_t>(4410, std::int16_t(k)))));
    const auto out = channel(mixed(m, 44100 + 5), 0);
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[44099], 29);
    EXPECT_EQ(out[44100], 0);
}

TEST(SwfSoundMix, AdpcmAndMp3StreamBlocks)
{
    // ADPCM: every block is whole data of its own.
    SoundMixer m;
    // Rate field 3 is taken as 44100 Hz, so output samples equal the decoded ones. Each block is
    // encoded on its own, and the expected output is the blocks' decodes concatenated.
    const SoundFormat adpcm = format(SoundFormat::Adpcm, 3, true, false);
    std::vector<std::int16_t> expected;
    for (int k = 0; k < 3; ++k) {
        std::vector<std::int16_t> decoded;
        m.apply(blockEvent(1, k, adpcm, AdpcmEncoder::encode(sine(4410, 500, 44100, 8000), 1, 4, &decoded)));
        expected.insert(expected.end(), decoded.begin(), decoded.end());
    }
    auto out = channel(mixed(m, expected.size()), 0);
    EXPECT_EQ(out, std::vector<int>(expected.begin(), expected.end()));

    // MP3: frames in blocks of a sample count and a seek, decoded as one stream.
    SoundMixer mp;
    const SoundFormat mp3 = format(SoundFormat::Mp3, 2, true, false);
    const auto frames = mp3Frames(toneMp3());
    Mp3Decoder whole;
    std::vector<std::int16_t> want;
    int block = 0;
    // Each block body is a 16-bit sample count (4 frames × 576), a 16-bit seek of 0, then four
    // whole frames. want decodes the same frames through one decoder as the reference.
    for (std::size_t i = 0; i + 4 <= frames.size(); i += 4, ++block) {
        BitWriter b;
        b.u16(576 * 4);
        b.u16(0);
        QByteArray body = b.data();
        for (std::size_t k = i; k < i + 4; ++k) {
            body += frames[k];
            whole.decode(frames[k].constData(), std::size_t(frames[k].size()), 100000, want);
        }
        mp.apply(blockEvent(7, block, mp3, body));
    }
    ASSERT_GT(want.size(), 4000u);
    // At 22050 Hz every source sample spans two output samples.
    out = channel(mixed(mp, want.size() * 2), 0);
    for (std::size_t i = 0; i + 1 < want.size(); i += 97)
        ASSERT_EQ(out[2 * i], want[i]) << i;
}

TEST(SwfSoundMix, Mp3StreamStartedInTheMiddleSkipsItsSeekSamples)
{
    const auto frames = mp3Frames(toneMp3());
    Mp3Decoder whole;
    std::vector<std::int16_t> all;
    for (const QByteArray& f : frames)
        whole.decode(f.constData(), std::size_t(f.size()), 100000, all);
    // A block for frame 5 of a timeline whose stream starts there (a jump).
    BitWriter b;
    // The block claims 10 frames' samples and a seek of 300. Because it arrives for frame 5, where
    // this stream starts, the first 300 decoded samples are skipped.
    b.u16(576 * 10);
    b.u16(300);
    QByteArray body = b.data();
    for (std::size_t k = 0; k < 10; ++k)
        body += frames[k];
    SoundMixer m;
    m.apply(blockEvent(1, 5, format(SoundFormat::Mp3, 2, true, false), body));
    const auto out = channel(mixed(m, 200), 0);
    // Output 2i carries source sample 300 + i, since each 22050-Hz sample spans two outputs.
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(out[2 * i], all[300 + i]) << i;
}
