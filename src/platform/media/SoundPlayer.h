#pragma once
// Playing .wav files: one voice for every sound of the program, so a new
// sound cuts off the one that is playing. A file that is missing or cannot
// be played gives the default sound instead ("suoni/predefinito.wav" of the
// program folder). Tests install a RecordingSoundPlayer and look at which
// files were asked for.
#include "platform/system/ScopedOverride.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zv {

namespace swf {
struct Pcm;
}

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing `path` and returns at once.
    virtual void play(const QString& path) = 0;
};

// The player the program uses: the installed test double when there is one,
// otherwise the one real player of the run.
SoundPlayer& soundPlayer();

// The sound played in place of a missing or unplayable file.
QString defaultSoundPath();

// The real player. play() only stops the sound playing and hands the path
// to a thread of its own, which reads and decodes the file (SoundFile.h),
// or the default sound when the file cannot be played; the samples then
// go, on the window's thread, to the one voice of the audio output
// (MovieSound.h), unless a newer sound was asked for in the meantime.
// Nothing on the window's thread reads a file or waits for the decoding.
class OutputSoundPlayer : public SoundPlayer {
public:
    OutputSoundPlayer();
    ~OutputSoundPlayer() override;
    OutputSoundPlayer(const OutputSoundPlayer&) = delete;
    OutputSoundPlayer& operator=(const OutputSoundPlayer&) = delete;
    void play(const QString& path) override;
    // The file whose samples went to the audio output last (the default
    // sound in place of an unplayable file); empty before the first sound
    // and when not even the default sound could be played.
    QString currentSource() const { return current_; }
    // How many sounds were asked for, and how many went to the audio output.
    quint64 asked() const { return asked_; }
    quint64 played() const { return played_; }
    // Tests: runs on the decoding thread before each file is read.
    void setBeforeDecoding(std::function<void()> hook);

private:
    struct Decoder;
    void deliver(quint64 request, const QString& source, std::shared_ptr<const swf::Pcm> sound);
    std::unique_ptr<Decoder> decoder_;
    QObject receiver_; // on the window's thread: where decoded sounds arrive
    quint64 asked_ = 0, played_ = 0;
    QString current_;
};

// Installs itself for its lifetime; records every request, plays nothing.
class RecordingSoundPlayer : public SoundPlayer, private ScopedOverride<SoundPlayer> {
public:
    RecordingSoundPlayer() : ScopedOverride(this) {}

    void play(const QString& path) override { played_.append(path); }
    const QStringList& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    QStringList played_;
};

} // namespace zv
