/*
 * Plays a clip as a looping flip-book: configure takes a new clip or rate and restarts the beat,
 * each beat advances the index, and the frame callback runs after a restart or a step.
 */
#include "app/Pets/PetSpritePlayer.h"

#include <cmath>

namespace nimbrel {

void PetSpritePlayer::configure(const PetClip& clip, double fps, bool animate) {
    const bool newClip = !(clip == m_clip);
    if (newClip) {
        m_clip = clip;
        m_index = 0;
    }
    const bool changed = newClip || fps != m_fps || animate != m_animate;
    m_fps = fps;
    m_animate = animate;
    if (changed)
        restart();
}

void PetSpritePlayer::restart() {
    m_beat.stop();
    if (m_animate && m_clip.frames.size() > 1 && m_fps > 0) {
        // At 3 frames a second this gives 333 ms; the floor of 1 keeps rates above 2000 from
        // rounding to zero.
        const auto interval =
            std::chrono::milliseconds(std::max<long long>(1, std::llround(1000.0 / m_fps)));
        m_beat.start(
            m_ticker, [this] { advance(); }, interval);
    }
    if (m_onFrame)
        m_onFrame();
}

void PetSpritePlayer::advance() {
    if (m_clip.frames.isEmpty())
        return;
    m_index = int((m_index + 1) % m_clip.frames.size());
    if (m_onFrame)
        m_onFrame();
}

QImage PetSpritePlayer::current() const {
    if (m_clip.frames.isEmpty())
        return {};
    return m_clip.frames[m_index % m_clip.frames.size()];
}

} // namespace nimbrel
