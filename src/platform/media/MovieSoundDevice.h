#pragma once
// The audio device of the program's audio output (MovieSound.h), a stream
// of the sound server. It lives in the audio module beside the program
// (libbrivale_audio.so), with the sound decoders (SwfSoundCodec.h), loaded
// when the first sound is decoded or plays: a run that plays nothing
// neither loads the sound server's client nor opens the audio output.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zv {

class MovieSoundDevice {
public:
    virtual ~MovieSoundDevice() = default;
    // Drops what was rendered and not yet heard; the device pulls the mix
    // again from now on.
    virtual void dropQueued() {}
};

// Writes the next `frames` stereo frames (left, right) into the buffer.
using MovieSoundRender = std::function<void(std::int16_t*, std::size_t)>;

// Opens the default audio output for 44.1 kHz stereo 16-bit samples, which
// it pulls from `render` (on whatever thread the device uses) until the
// device is destroyed. Null when there is no module, no device or the
// format is not supported.
std::unique_ptr<MovieSoundDevice> openMovieSoundDevice(MovieSoundRender render);

} // namespace zv
