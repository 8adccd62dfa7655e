#pragma once
// From the frames of a playing movie to samples: the player notes the sound
// tags of every frame it enters (SoundQueue); its owner hands them, while
// the movie is heard, to a SoundMixer, which keeps the voices (event sounds
// and one stream per timeline) and mixes them to 44.1 kHz stereo for the
// audio output.
#include "platform/swf/SwfMovie.h"
#include "platform/swf/SwfSound.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace zv::swf {

// One thing a frame asked of the sound.
struct SoundEvent {
    enum Kind : std::uint8_t { Start, Block, StopAll };
    Kind kind = Start;
    // Start: the sound, decoded, and how to start it.
    std::uint16_t soundId = 0;
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const SoundInfo> info;
    // Block: a timeline's stream data for one frame.
    int stream = 0; // which timeline (unique within the player)
    int frame = 0;  // the frame of that timeline
    std::shared_ptr<const StreamHead> head;
    QByteArray data;
};

// The sound tags of the frames a player enters. Nothing is kept while the
// movie is not heard, but the first frame: a movie loaded or rewound at rest
// starts the sounds of its first frame when it is first heard.
class SoundQueue {
public:
    // Called by the player for every frame a timeline enters.
    void enter(const Timeline& tl, int frame, int stream);
    // The StopSounds action: every sound of the movie stops here.
    void stopAll();
    // A sound started by other than a frame (a button's, which the movie keeps).
    void start(const FrameSound& sound);
    // A fresh start on the first frame (load, rewind): the frames entered
    // until finishEntry() are the first frame's, whose sounds wait for play.
    void beginEntry();
    void finishEntry();
    // The first frame is left (a tick or a jump).
    void endEntry() { atEntry_ = false; }
    // Heard or not. Going live on the first frame brings back its sounds.
    void setLive(bool live);
    bool live() const { return live_; }
    // What the frames asked since the last call, resolved against `movie`.
    std::vector<SoundEvent> take(const Movie& movie);

private:
    struct Pending {
        const Timeline* tl;
        int frame;
        int stream;
        const FrameSound* sound = nullptr;
    };
    void push(std::vector<Pending>& list, const Pending& p);
    void add(const Pending& p); // kept for the entry, or queued while live
    bool live_ = false;
    bool atEntry_ = false;
    bool collecting_ = false;
    std::vector<Pending> entry_, queue_;
};

// The voices of one movie, mixed to 44.1 kHz stereo. Events come from the
// GUI thread; mixing may run on the audio thread.
class SoundMixer {
public:
    static constexpr int outputRate = 44100;
    static constexpr std::size_t maxEventVoices = 32;
    static constexpr int maxStreams = 8;

    SoundMixer();
    ~SoundMixer();
    void apply(const SoundEvent& e);
    void apply(const std::vector<SoundEvent>& events)
    {
        for (const SoundEvent& e : events)
            apply(e);
    }
    // Silences every voice.
    void stopAll();
    // Whether any voice still has samples to give.
    bool sounding() const;
    std::size_t eventVoices() const;
    // Adds `frames` stereo frames (left, right) of the mix to `out`, in
    // 16-bit sample units.
    void mixInto(float* out, std::size_t frames);

private:
    struct EventVoice;
    struct StreamVoice;
    void decodeBlock(StreamVoice& v, const SoundEvent& e);
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<EventVoice>> events_;
    std::vector<std::unique_ptr<StreamVoice>> streams_;
};

} // namespace zv::swf
