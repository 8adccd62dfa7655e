#pragma once
// Playing .wav files: one voice for every sound of the program, so a new
// sound cuts off the one that is playing. A file that is missing or cannot
// be played gives the default sound instead ("suoni/predefinito.wav" of the
// program folder). Tests install a RecordingSoundPlayer and look at which
// files were asked for.
#include "platform/system/ScopedOverride.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zv {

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

class SoundVoice;

// The real player: one voice of the sound output (SoundVoice.h), opened at
// the first sound, not before.
class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;
    void play(const QString& path) override;
    // The file the voice was last given (after the default-sound fallback).
    QString currentSource() const;
    // Whether the sound output has been opened (at the first sound).
    bool isOpen() const { return voice_ != nullptr; }

private:
    void start(const QString& path);
    std::unique_ptr<SoundVoice> voice_;
    bool opened_ = false;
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
