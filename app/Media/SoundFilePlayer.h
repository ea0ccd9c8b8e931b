#pragma once

#include <QUrl>

#include <memory>

namespace nimbrel {

// Plays a sound file that has been checked (SoundFile): Qt Multimedia's, in the media library.
class SoundFilePlayer {
public:
    virtual ~SoundFilePlayer() = default;
    // False, playing nothing, when the file cannot be decoded.
    virtual bool play(const QUrl& file) = 0;
};

std::unique_ptr<SoundFilePlayer> createQtSoundFilePlayer();

} // namespace nimbrel
