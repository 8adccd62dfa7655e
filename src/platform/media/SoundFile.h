#pragma once
// Reading a .wav file into samples, with libsndfile: 8, 16, 24 and 32-bit
// and float PCM, IMA and Microsoft ADPCM, µ-law and A-law, as Windows
// programs wrote them. It reads the file from disk, so it runs off the
// window's thread (SoundPlayer.cpp).
#include "platform/swf/SwfSound.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

// No sound file the program plays is larger.
constexpr qint64 maxSoundFileBytes = qint64(16) << 20;

// The bytes of `path` when it is a regular file (after links) of at most
// `maxBytes` bytes; opened without blocking, so a pipe or a device named in
// its place is refused, never waited on.
std::optional<QByteArray> readBoundedFile(const QString& path, qint64 maxBytes);

// The samples of a whole WAVE file held in memory: signed 16-bit,
// interleaved, one or two channels (a file of more keeps its first two), at
// the file's own rate. Nothing when the bytes are no WAVE file libsndfile
// reads, the file is cut short of the samples its header announces, or it
// holds no sample or more than swf::limits::maxSoundFrames at 44.1 kHz.
std::optional<swf::Pcm> decodeWave(const QByteArray& bytes);

// readBoundedFile() and decodeWave() of a file.
std::optional<swf::Pcm> decodeSoundFile(const QString& path);

} // namespace zv
