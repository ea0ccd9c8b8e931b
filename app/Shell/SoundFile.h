#pragma once

#include <QString>

namespace nimbrel {

// Plays a user's sound file (the custom charge sound).
namespace SoundFile {
// Answers false, playing nothing, when the file is missing, not a regular file, larger than
// kMaxBytes or not a WAV file, which is what the player decodes.
bool play(const QString& path);
bool isPlayable(const QString& path);
inline constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
} // namespace SoundFile

} // namespace nimbrel
