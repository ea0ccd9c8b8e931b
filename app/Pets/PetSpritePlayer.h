#pragma once

#include "app/Pets/PetPack.h"
#include "platform/Time/FrameTicker.h"

#include <functional>

namespace nimbrel {

// Steps through the frames of one clip as a flip-book: a new clip starts at its first
// frame, the same clip handed again (the same images) keeps its place, and a beat runs only
// while more than one frame animates at a positive rate.
class PetSpritePlayer {
public:
    explicit PetSpritePlayer(FrameTicker& ticker, std::function<void()> onFrame = {})
        : m_ticker(ticker), m_onFrame(std::move(onFrame)) {}

    void configure(const PetClip& clip, double fps, bool animate);
    // The frame to show now; null without frames.
    QImage current() const;
    int index() const { return m_index; }
    bool timerRunning() const { return m_beat.active(); }
    void advance();
    void stop() { m_beat.stop(); }

private:
    void restart();

    FrameTicker& m_ticker;
    std::function<void()> m_onFrame;
    FrameSubscription m_beat;
    PetClip m_clip;
    double m_fps = 3;
    bool m_animate = true;
    int m_index = 0;
};

} // namespace nimbrel
