/*
 * Turns a movie's sound tags into audio. Each player's SoundQueue collects pending work (frames
 * entered, stop-all, direct starts), and take() converts it through the movie's SoundLibrary into
 * SoundEvents. SoundMixer::apply turns each event into voices: an EventVoice plays a decoded event
 * sound with its in and out points, loops and envelope, and a StreamVoice per stream number
 * decodes and buffers stream blocks. mixInto adds every voice into an interleaved stereo float
 * buffer at outputRate, resampling by linear interpolation. apply, stopAll, the queries and
 * mixInto all hold one mutex over the voice lists.
 */
#include "platform/swf/SwfSoundMixer.h"

#include "platform/swf/SwfReader.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

// --- the queue of a player ---------------------------------------------------------

namespace {
constexpr std::size_t maxPending = 256;
}

// When a list is full the oldest entry is dropped, so a list holds at most 256 and keeps the
// newest.
void SoundQueue::push(std::vector<Pending>& list, const Pending& p)
{
    if (list.size() >= maxPending)
        list.erase(list.begin());
    list.push_back(p);
}

// Only frames that exist and carry sound tags are queued. The Pending keeps a pointer to the
// timeline, which must still exist when take() runs.
void SoundQueue::enter(const Timeline& tl, int frame, int stream)
{
    if (frame < 0 || std::size_t(frame) >= tl.frames.size() || tl.frames[std::size_t(frame)].sounds.empty())
        return;
    add({&tl, frame, stream});
}

// No timeline and no sound marks a stop-all; take() tells the kinds apart by checking sound first,
// then timeline.
void SoundQueue::stopAll() { add({nullptr, -1, 0}); }

void SoundQueue::start(const FrameSound& sound) { add({nullptr, -1, 0, &sound}); }

// While an entry is collected, everything goes to entry_. Otherwise items reach the queue only
// while live and are dropped when not.
void SoundQueue::add(const Pending& p)
{
    if (collecting_)
        push(entry_, p);
    else if (live_)
        push(queue_, p);
}

// entry_ keeps the entry's sounds after finishEntry, so setLive can replay them if the player goes
// live later.
void SoundQueue::beginEntry()
{
    entry_.clear();
    queue_.clear();
    atEntry_ = true;
    collecting_ = true;
}

void SoundQueue::finishEntry()
{
    collecting_ = false;
    if (live_)
        queue_ = entry_;
}

// Going live after an entry replays the entry's sounds, and going silent drops anything pending.
void SoundQueue::setLive(bool live)
{
    if (live && !live_ && atEntry_)
        queue_ = entry_;
    if (!live)
        queue_.clear();
    live_ = live;
}

std::vector<SoundEvent> SoundQueue::take(const Movie& movie)
{
    std::vector<SoundEvent> out;
    // A player that is not live yields no events and discards its queue.
    if (!live_) {
        queue_.clear();
        return out;
    }
    const SoundLibrary& lib = movie.sounds();
    auto startSound = [&](const FrameSound& s) {
        const SoundDef* def = s.kind == FrameSound::Start ? lib.find(s.id) : lib.findByName(s.className);
        if (!def || !def->format.playable())
            return;
        SoundEvent e;
        e.kind = SoundEvent::Start;
        e.soundId = def->id;
        e.info = s.info;
        // A stop needs no samples, so a syncStop start does not trigger a decode; apply only uses
        // it to remove voices.
        if (!s.info || !s.info->syncStop)
            e.pcm = lib.decoded(*def);
        out.push_back(std::move(e));
    };
    for (const Pending& p : queue_) {
        if (p.sound) {
            startSound(*p.sound);
            continue;
        }
        if (!p.tl) {
            SoundEvent e;
            e.kind = SoundEvent::StopAll;
            out.push_back(std::move(e));
            continue;
        }
        for (const FrameSound& s : p.tl->frames[std::size_t(p.frame)].sounds) {
            // Blocks pass only when the timeline has a playable stream head, and each event shares
            // that head.
            if (s.kind == FrameSound::Block) {
                if (!p.tl->stream || !p.tl->stream->format.playable())
                    continue;
                SoundEvent e;
                e.kind = SoundEvent::Block;
                e.stream = p.stream;
                e.frame = p.frame;
                e.head = p.tl->stream;
                e.data = s.block;
                out.push_back(std::move(e));
                continue;
            }
            // The frame's Start and StartByName tags become starts in tag order.
            startSound(s);
        }
    }
    queue_.clear();
    return out;
}

// --- voices ----------------------------------------------------------------------------

namespace {

// Walks a sound's envelope as playback moves forward. at holds each point's position raised to at
// least the one before, so the positions never decrease even where the tag's do.
struct Envelope {
    const std::vector<EnvelopePoint>* points = nullptr;
    std::vector<std::uint64_t> at; // positions, never going backwards
    std::size_t next = 0;          // first point after the current position

    void init(const std::vector<EnvelopePoint>& pts)
    {
        points = &pts;
        std::uint64_t last = 0;
        for (const EnvelopePoint& p : pts)
            at.push_back(last = std::max<std::uint64_t>(last, p.pos44));
    }

    // A level of 32768 is full volume, and larger values are held at 1.
    static float level(std::uint16_t v) { return std::min<float>(v, 32768.f) / 32768.f; }

    // Gain of the left and right channel at `pos44`, which only grows.
    void gain(std::uint64_t pos44, float& left, float& right)
    {
        const auto& pts = *points;
        // next only moves forward, so pos44 must not go back between calls. Between two points the
        // gain is linear: points at 0 (left 32768) and 44100 (left 0) give left 0.5 at 22050.
        // Before the first point and after the last, that point's level holds. Since at[next-1] <=
        // pos44 < at[next], the division never has a zero divisor.
        while (next < pts.size() && at[next] <= pos44)
            ++next;
        if (next == 0) {
            left = level(pts[0].left);
            right = level(pts[0].right);
        } else if (next == pts.size()) {
            left = level(pts.back().left);
            right = level(pts.back().right);
        } else {
            const EnvelopePoint& a = pts[next - 1];
            const EnvelopePoint& b = pts[next];
            const double pa = double(at[next - 1]), pb = double(at[next]);
            const double t = (double(pos44) - pa) / (pb - pa);
            left = float(level(a.left) + (level(b.left) - level(a.left)) * t);
            right = float(level(a.right) + (level(b.right) - level(a.right)) * t);
        }
    }
};

} // namespace

// pos is the fractional source frame, advanced by step = source rate / outputRate for each output
// frame and kept within [begin, end). pos44 counts output frames for the envelope.
struct SoundMixer::EventVoice {
    std::uint16_t id = 0;
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const SoundInfo> info;
    double pos = 0, step = 1;
    std::size_t begin = 0, end = 0;
    int loopsLeft = 1;
    std::uint64_t pos44 = 0;
    Envelope envelope;
    bool done = false;

    void mix(float* out, std::size_t frames)
    {
        const std::int16_t* s = pcm->samples.data();
        const std::size_t ch = std::size_t(pcm->channels);
        const bool hasEnvelope = info && !info->envelope.empty();
        for (std::size_t k = 0; k < frames; ++k) {
            // Passing end uses up a loop, and the overshoot carries over: with begin 10, end 100
            // and pos 100.5, play resumes at 10.5. The voice is done once no loops remain.
            while (pos >= double(end)) {
                if (--loopsLeft <= 0 || end <= begin) {
                    done = true;
                    return;
                }
                pos = double(begin) + (pos - double(end));
            }
            const std::size_t i = std::size_t(pos);
            const float f = float(pos - double(i));
            // The next frame is clamped to end - 1, so interpolation never reads past the out
            // point.
            const std::size_t j = std::min(i + 1, end - 1);
            float l = s[i * ch] + (s[j * ch] - s[i * ch]) * f;
            // For mono, ch - 1 is 0, so both output channels take the same sample.
            float r = s[i * ch + ch - 1] + (s[j * ch + ch - 1] - s[i * ch + ch - 1]) * f;
            if (hasEnvelope) {
                float gl = 1, gr = 1;
                envelope.gain(pos44, gl, gr);
                l *= gl;
                r *= gr;
            }
            out[2 * k] += l;
            out[2 * k + 1] += r;
            pos += step;
            ++pos44;
        }
    }
};

// Decoded blocks are appended to buf and consumed from frame read on, resampled to outputRate with
// frac as the position between two frames.
struct SoundMixer::StreamVoice {
    int stream = 0;
    std::unique_ptr<Mp3Decoder> mp3;
    // Starting at -2 makes the first block from frame 0 on count as a restart.
    int lastFrame = -2;
    int rate = 44100, channels = 1;
    std::vector<std::int16_t> buf; // interleaved, from frame `read` on
    std::size_t read = 0;
    double frac = 0;
    bool buffering = true;
    std::size_t waited = 0; // output frames mixed while buffering

    std::size_t queued() const { return buf.size() / std::size_t(channels) - read; }

    void append(const std::vector<std::int16_t>& pcm, int newRate, int newChannels)
    {
        if (pcm.empty() || newChannels < 1 || newChannels > 2 || newRate <= 0)
            return;
        // A switch between mono and stereo drops the buffer, since old and new samples cannot
        // share one interleaving.
        if (newChannels != channels) { // a new layout starts afresh
            buf.clear();
            read = 0;
            frac = 0;
            channels = newChannels;
        }
        rate = newRate;
        // Consumed frames are erased once they make up at least half the buffer: with 1000 frames
        // held and read at 600, the first 600 go and read returns to 0.
        if (read > 0 && read * 2 >= buf.size() / std::size_t(channels)) {
            buf.erase(buf.begin(), buf.begin() + std::ptrdiff_t(read * std::size_t(channels)));
            read = 0;
        }
        buf.insert(buf.end(), pcm.begin(), pcm.end());
        // The picture ran ahead of the sound (no output took it): drop the oldest.
        const std::size_t most = std::size_t(rate);
        // At most one second of source audio stays queued, and the excess is skipped from the
        // front.
        if (queued() > most)
            read += queued() - most;
    }

    void mix(float* out, std::size_t frames)
    {
        if (buffering) {
            // Start once a little is at hand, so that the next frame's block
            // comes before this one is used up.
            if (queued() >= std::size_t(rate / 10) || (queued() > 0 && waited >= std::size_t(outputRate / 4))) {
                // At 22050 Hz, play starts once 2205 frames are queued, or after a quarter second
                // of output has passed with anything queued.
                buffering = false;
                waited = 0;
            } else {
                waited += frames;
                return;
            }
        }
        const std::size_t ch = std::size_t(channels);
        const double step = double(rate) / outputRate;
        const std::int16_t* s = buf.data();
        const std::size_t total = buf.size() / ch;
        for (std::size_t k = 0; k < frames; ++k) {
            // When the buffer runs dry the voice goes back to buffering and adds nothing more to
            // this output.
            if (read >= total) {
                buffering = true;
                return;
            }
            const std::size_t j = std::min(read + 1, total - 1);
            const float f = float(frac);
            out[2 * k] += s[read * ch] + (s[j * ch] - s[read * ch]) * f;
            out[2 * k + 1] += s[read * ch + ch - 1] + (s[j * ch + ch - 1] - s[read * ch + ch - 1]) * f;
            frac += step;
            // After whole frames move into read, frac holds only the fraction, so a step of 0.5
            // advances read every second output frame.
            const double whole = std::floor(frac);
            read += std::size_t(whole);
            frac -= whole;
        }
    }
};

SoundMixer::SoundMixer() = default;
SoundMixer::~SoundMixer() = default;

void SoundMixer::decodeBlock(StreamVoice& v, const SoundEvent& e)
{
    const SoundFormat& f = e.head->format;
    // A block that does not follow the previous frame, including the first block, counts as a
    // restart.
    const bool restart = e.frame != v.lastFrame + 1;
    v.lastFrame = e.frame;
    // Each block decodes at most two seconds' worth of output-rate frames.
    const std::size_t cap = std::size_t(outputRate) * 2; // no frame holds two seconds
    std::vector<std::int16_t> pcm;
    const char* data = e.data.constData();
    const std::size_t size = std::size_t(e.data.size());
    switch (f.codec) {
    case SoundFormat::PcmNative:
    case SoundFormat::PcmLittle:
        decodeUncompressed(f, data, size, cap, pcm);
        v.append(pcm, f.rate(), f.channels());
        break;
    case SoundFormat::Adpcm:
        decodeAdpcm(data, size, f.stereo, cap, pcm);
        v.append(pcm, f.rate(), f.channels());
        break;
    case SoundFormat::Mp3: {
        if (size < 4)
            break; // a block that only marks the frame
        Reader r(e.data);
        r.u16(); // the block's sample count: the decoder knows
        const int seek = r.s16();
        // On a restart the old MP3 decoder is replaced, because the new bytes do not continue the
        // old ones.
        if (restart || !v.mp3)
            v.mp3 = std::make_unique<Mp3Decoder>();
        // Started here (not continuing the previous frame): skip to this
        // frame's first sample.
        const std::size_t skip = restart ? std::size_t(std::max(0, seek)) : 0;
        v.mp3->decode(data + 4, size - 4, cap + skip, pcm);
        const int ch = v.mp3->channels();
        if (ch > 0) {
            // The skip is removed as seek times the decoder's channels samples. Nothing is
            // appended until the decoder has reported a format.
            const std::size_t drop = std::min(pcm.size(), skip * std::size_t(ch));
            pcm.erase(pcm.begin(), pcm.begin() + std::ptrdiff_t(drop));
            v.append(pcm, v.mp3->rate(), ch);
        }
        break;
    }
    default:
        break;
    }
}

// StopAll clears every voice, Block feeds its stream's voice, and a start adds, refuses or stops
// event voices.
void SoundMixer::apply(const SoundEvent& e)
{
    std::lock_guard lock(mutex_);
    if (e.kind == SoundEvent::StopAll) {
        events_.clear();
        streams_.clear();
        return;
    }
    if (e.kind == SoundEvent::Block) {
        if (!e.head)
            return;
        auto it = std::find_if(streams_.begin(), streams_.end(), [&](const auto& v) { return v->stream == e.stream; });
        if (it == streams_.end()) {
            // At most maxStreams stream voices are kept; a new stream evicts the one added
            // earliest.
            if (int(streams_.size()) >= maxStreams)
                streams_.erase(streams_.begin());
            auto v = std::make_unique<StreamVoice>();
            v->stream = e.stream;
            streams_.push_back(std::move(v));
            it = streams_.end() - 1;
        }
        decodeBlock(**it, e);
        return;
    }
    static const SoundInfo plain;
    const SoundInfo& info = e.info ? *e.info : plain;
    auto sameSound = [&](const auto& v) { return v->id == e.soundId && !v->done; };
    // A stop removes each still-playing voice of that sound and adds none.
    if (info.syncStop) {
        std::erase_if(events_, sameSound);
        return;
    }
    // syncNoMultiple skips the start while the same sound is still playing.
    if (info.syncNoMultiple && std::any_of(events_.begin(), events_.end(), sameSound))
        return;
    if (!e.pcm || e.pcm->frames() == 0 || e.pcm->rate <= 0)
        return;
    auto v = std::make_unique<EventVoice>();
    v->id = e.soundId;
    v->pcm = e.pcm;
    v->info = e.info;
    const Pcm& pcm = *e.pcm;
    // In and out points count 44.1 kHz samples whatever the sound's rate.
    auto toSource = [&](std::uint32_t p44) { return std::size_t(std::ceil(double(p44) * pcm.rate / 44100.0)); };
    // toSource rounds up: an in point of 3 at 11025 Hz is ceil(0.75) = 1, and 44100 at 22050 Hz is
    // 22050.
    v->end = pcm.frames();
    if (info.inPoint)
        v->begin = std::min(toSource(*info.inPoint), v->end);
    // An out point is used only when it lies past the in point, and a range that ends up empty
    // starts nothing.
    if (info.outPoint && *info.outPoint > info.inPoint.value_or(0))
        v->end = std::min(v->end, toSource(*info.outPoint));
    if (v->end <= v->begin)
        return;
    v->pos = double(v->begin);
    v->step = double(pcm.rate) / outputRate;
    v->loopsLeft = std::max(1, info.loops);
    if (v->info && !v->info->envelope.empty())
        v->envelope.init(v->info->envelope);
    // Finished voices are pruned first, so eviction at maxEventVoices removes a playing voice only
    // when every voice is playing.
    std::erase_if(events_, [](const auto& ev) { return ev->done; });
    if (events_.size() >= maxEventVoices)
        events_.erase(events_.begin());
    events_.push_back(std::move(v));
}

void SoundMixer::stopAll()
{
    std::lock_guard lock(mutex_);
    events_.clear();
    streams_.clear();
}

bool SoundMixer::sounding() const
{
    std::lock_guard lock(mutex_);
    return std::any_of(events_.begin(), events_.end(), [](const auto& v) { return !v->done; })
           || std::any_of(streams_.begin(), streams_.end(), [](const auto& v) { return v->queued() > 0; });
}

std::size_t SoundMixer::eventVoices() const
{
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(events_.begin(), events_.end(), [](const auto& v) { return !v->done; }));
}

// Adds into out and never clears it. out needs 2 * frames floats, left then right, and samples
// stay at 16-bit scale. Done event voices are skipped; stream voices are always called and add
// nothing while buffering.
void SoundMixer::mixInto(float* out, std::size_t frames)
{
    std::lock_guard lock(mutex_);
    for (auto& v : events_)
        if (!v->done)
            v->mix(out, frames);
    for (auto& v : streams_)
        v->mix(out, frames);
}

} // namespace zv::swf
