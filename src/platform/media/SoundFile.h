#pragma once
// Reading a .wav file into samples, with libsndfile (in the audio module,
// SwfSoundCodec.h): 8, 16, 24 and 32-bit and float PCM, IMA and Microsoft
// ADPCM, µ-law and A-law, as Windows programs wrote them. It reads the file
// from disk, and the first one loads the module, so it runs off the
// window's thread (SoundPlayer.cpp).
#include "platform/swf/SwfSound.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

// No sound file the program plays is larger.
constexpr qint64 maxSoundFileBytes = qint64(16) << 20;

// The samples of a whole WAVE file held in memory: signed 16-bit,
// interleaved, one or two channels (a file of more keeps its first two), at
// the file's own rate. Nothing when the bytes are no WAVE file libsndfile
// reads, the file is cut short of the samples its header announces, or it
// holds no sample or more than swf::limits::maxSoundFrames at 44.1 kHz.
std::optional<swf::Pcm> decodeWave(const QByteArray& bytes);

// decodeWave() of a file, read only when it is a regular file of at most
// maxSoundFileBytes (RegularFile.h): a pipe, a device or a folder named in
// its place is refused, never waited on.
std::optional<swf::Pcm> decodeSoundFile(const QString& path);

} // namespace zv
