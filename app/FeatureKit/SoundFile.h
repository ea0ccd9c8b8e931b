#pragma once

#include "app/Media/MediaModule.h"
#include "app/Media/SoundFilePlayer.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace nimbrel {

// Plays a user's sound file (the custom charge sound). The player comes from the media
// library, opened on the first file played; without it nothing plays. Main thread only.
class SoundFile {
public:
    explicit SoundFile(MediaModuleSource module = {});
    ~SoundFile();

    // Answers false, playing nothing, when the file is missing, not a regular file, larger
    // than kMaxBytes or not a WAV file, which is what the player decodes.
    bool play(const QString& path);
    static bool isPlayable(const QString& path);
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

private:
    MediaObject<SoundFilePlayer> m_player;
};

} // namespace nimbrel
