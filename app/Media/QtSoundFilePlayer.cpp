/*
 * Plays one sound file at a time through a single QSoundEffect kept between calls, so repeating a
 * file needs no new load, and refuses a source whose effect is already in the error state.
 */
#include "app/Media/SoundFilePlayer.h"

#include <QSoundEffect>

namespace nimbrel {

namespace {

// One effect, reloaded only when the file changes.
class QtSoundFilePlayer final : public SoundFilePlayer {
public:
    bool play(const QUrl& file) override {
        if (m_effect.source() != file)
            m_effect.setSource(file);
        if (m_effect.status() == QSoundEffect::Error)
            return false;
        m_effect.play();
        return true;
    }

private:
    QSoundEffect m_effect;
};

} // namespace

std::unique_ptr<SoundFilePlayer> createQtSoundFilePlayer() {
    return std::make_unique<QtSoundFilePlayer>();
}

} // namespace nimbrel
