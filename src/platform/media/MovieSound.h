#pragma once
// The program's one audio output: the sound of the movies that play and
// the program's own sounds (a tile's sound, the effects), mixed into one
// 44.1 kHz stereo stream for the audio device. A movie with sound that plays
// in a shown Flash control joins the output; the program's sounds play on
// one voice of it, where a new sound cuts off the one playing. A tile's
// sound and a movie's sound play at the same time. The device is open
// while a movie has joined or a sound plays.
// The mix never clips: below the ceiling every movie and sound plays at its
// own level; a sum that would pass it is held under it by a limiter.
// Tests install a RecordingMovieSoundOutput and pull the samples from it as
// the device would.
#include "platform/swf/SwfSoundMixer.h"
#include "platform/system/ScopedOverride.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace zv {

class MovieSoundDevice;

class MovieSoundOutput {
public:
    static constexpr int rate = swf::SoundMixer::outputRate;
    // The limiter's ceiling: 0.4 dB under full scale, so that even a movie
    // or sound at full scale alone keeps its level within half a decibel.
    static constexpr float ceiling = 32767.f * 0.954993f;

    MovieSoundOutput();
    virtual ~MovieSoundOutput() = default;
    // The movie is heard from now on; the first to join opens the device.
    void join(std::shared_ptr<swf::SoundMixer> movie);
    // The movie is no longer heard; the device closes when the last leaves.
    void leave(const swf::SoundMixer* movie);
    std::size_t joined() const;
    // The program's sound: stops the one playing and starts `sound`; the
    // device opens when it is closed.
    void playSound(std::shared_ptr<const swf::Pcm> sound);
    void stopSound();
    bool soundPlaying() const;
    // Closes the device when no movie has joined and no sound plays.
    void closeWhenSilent();
    // The next `frames` stereo frames of the mix (left, right, 16-bit): what
    // the device plays.
    void render(std::int16_t* out, std::size_t frames);

protected:
    virtual void open() = 0;
    virtual void close() = 0;
    // A sound was started that ends in about `ms` milliseconds.
    virtual void soundEndsIn(int ms) { (void)ms; }
    // A sound starts on the open device: what it holds of the mix before
    // is dropped, so that the sound is heard at once.
    virtual void dropQueued() {}

private:
    void openIfClosed();
    void limit(std::int16_t* out, std::size_t frames);
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<swf::SoundMixer>> movies_;
    // The program's sounds: a mixer that holds one voice at most.
    std::shared_ptr<swf::SoundMixer> sound_;
    std::vector<float> mix_;
    float gain_ = 1.f;  // the limiter's, kept from one render to the next
    bool open_ = false; // the device, as open() and close() left it
};

// The output the program uses: the installed test double when there is one,
// otherwise the one real output of the run.
MovieSoundOutput& movieSoundOutput();

// The real output, over the audio device of the sound output's module
// (MovieSoundDevice.h). The device is opened, pulled and closed on a thread
// of its own, so that loading the module, reaching the sound server and
// feeding the device never hold the window's thread. Without a device it
// stays silent.
class QtMovieSoundOutput : public MovieSoundOutput {
public:
    QtMovieSoundOutput();
    ~QtMovieSoundOutput() override;
    // Whether the audio thread has the device open.
    bool isOpen() const { return deviceOpen_; }

protected:
    void open() override;
    void close() override;
    void soundEndsIn(int ms) override;
    void dropQueued() override;

private:
    // How long the device stays open after a sound is over.
    static constexpr int lingerMs = 10000;
    void closeAfter(int ms, int sound);
    void onAudioThread(std::function<void()> step);
    void shutDown();
    int soundsStarted_ = 0;                    // on the window's thread
    QThread* thread_ = nullptr;                // started at the first open
    QObject* context_ = nullptr;               // lives on that thread
    std::unique_ptr<MovieSoundDevice> device_; // touched on that thread only
    std::atomic<bool> deviceOpen_{false};
    QObject timers_; // context of the checks after a sound's end
};

// Installs itself for its lifetime; plays nothing, gives the mix to pull().
class RecordingMovieSoundOutput : public MovieSoundOutput, private ScopedOverride<MovieSoundOutput> {
public:
    RecordingMovieSoundOutput() : ScopedOverride(this) {}
    bool isOpen() const { return open_; }
    int timesOpened() const { return opens_; }
    // Takes `frames` stereo frames, as the device would.
    std::vector<std::int16_t> pull(std::size_t frames)
    {
        std::vector<std::int16_t> out(frames * 2);
        render(out.data(), frames);
        pulled_ += frames;
        return out;
    }
    std::size_t framesPulled() const { return pulled_; }
    // When the last sound started was to end, in milliseconds from its start.
    int soundEnd() const { return soundEnd_; }
    // How often what the device held was dropped.
    int timesDropped() const { return drops_; }

protected:
    void open() override
    {
        open_ = true;
        ++opens_;
    }
    void close() override { open_ = false; }
    void soundEndsIn(int ms) override { soundEnd_ = ms; }
    void dropQueued() override { ++drops_; }

private:
    int soundEnd_ = -1;
    int drops_ = 0;
    bool open_ = false;
    int opens_ = 0;
    std::size_t pulled_ = 0;
};

} // namespace zv
