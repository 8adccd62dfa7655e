#pragma once
// The audio device of the movies' own sound, over Qt Multimedia's QAudioSink.
// Like the program's sound voice (SoundVoice.h) it lives in the sound
// output's module (libbrivale_audio.so), loaded when a movie with sound
// first plays.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zv {

class MovieSoundDevice {
public:
    virtual ~MovieSoundDevice() = default;
};

// Writes the next `frames` stereo frames (left, right) into the buffer.
using MovieSoundRender = std::function<void(std::int16_t*, std::size_t)>;

// Opens the default audio output for 44.1 kHz stereo 16-bit samples, which
// it pulls from `render` (on whatever thread the device uses) until the
// device is destroyed. Null when there is no module, no device or the
// format is not supported.
std::unique_ptr<MovieSoundDevice> openMovieSoundDevice(MovieSoundRender render);

} // namespace zv
