#pragma once
// One voice of the sound output, over Qt Multimedia. It lives in a module of
// its own beside the program (libbrivale_audio.so), loaded at the first
// sound: a start that plays nothing neither loads Qt Multimedia and the
// sound server's client nor opens the sound output.
#include <QString>

#include <functional>
#include <memory>

namespace zv {

class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    // Stops what plays and starts `path`, loading it first when it is new.
    virtual void play(const QString& path) = 0;
    // The file given last.
    virtual QString source() const = 0;
    // Called when the file given last turns out unplayable.
    std::function<void()> onError;
};

// Loads the module at the first call and opens a voice; null when the
// module is missing or cannot be loaded (the program then plays no sound).
std::unique_ptr<SoundVoice> openSoundVoice();

} // namespace zv
