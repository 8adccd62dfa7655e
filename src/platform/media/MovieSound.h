#pragma once
// The sound of the movies that play. A movie with sound that plays in a
// shown Flash control joins the movie sound output, which mixes every joined
// movie into one 44.1 kHz stereo stream for the audio device; the device is
// open only while at least one movie has joined. This output is apart from
// the program's sound player (the one voice of the program's own sounds):
// a tile's sound and a movie's sound play at the same time.
// Tests install a RecordingMovieSoundOutput and pull the samples from it as
// the device would.
#include "platform/swf/SwfSoundMixer.h"
#include "platform/system/ScopedOverride.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zv {

class MovieSoundDevice;

class MovieSoundOutput {
public:
    static constexpr int rate = swf::SoundMixer::outputRate;

    virtual ~MovieSoundOutput() = default;
    // The movie is heard from now on; the first to join opens the device.
    void join(std::shared_ptr<swf::SoundMixer> movie);
    // The movie is no longer heard; the device closes when the last leaves.
    void leave(const swf::SoundMixer* movie);
    std::size_t joined() const;
    // The next `frames` stereo frames of the mix (left, right, 16-bit): what
    // the device plays.
    void render(std::int16_t* out, std::size_t frames);

protected:
    virtual void open() = 0;
    virtual void close() = 0;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<swf::SoundMixer>> movies_;
    std::vector<float> mix_;
};

// The output the program uses: the installed test double when there is one,
// otherwise the one real output of the run.
MovieSoundOutput& movieSoundOutput();

// The real output, over the audio device of the sound output's module
// (MovieSoundDevice.h). Without a device it stays silent.
class QtMovieSoundOutput : public MovieSoundOutput {
public:
    QtMovieSoundOutput();
    ~QtMovieSoundOutput() override;
    bool isOpen() const { return device_ != nullptr; }

protected:
    void open() override;
    void close() override;

private:
    std::unique_ptr<MovieSoundDevice> device_;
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

protected:
    void open() override
    {
        open_ = true;
        ++opens_;
    }
    void close() override { open_ = false; }

private:
    bool open_ = false;
    int opens_ = 0;
    std::size_t pulled_ = 0;
};

} // namespace zv
