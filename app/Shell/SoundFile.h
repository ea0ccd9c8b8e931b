#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

namespace nimbrel {

// Plays a user's sound file (the custom charge sound). Main thread only.
class SoundFile {
public:
    SoundFile();
    ~SoundFile();

    // Answers false, playing nothing, when the file is missing, not a regular file, larger
    // than kMaxBytes or not a WAV file, which is what the player decodes.
    bool play(const QString& path);
    static bool isPlayable(const QString& path);
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

private:
    // One effect, reloaded only when the file changes.
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace nimbrel
