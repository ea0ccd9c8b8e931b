#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

namespace nimbrel {

// A looping Pokémon animation as the views show it: at most 48 frames of 96 × 96 pixels with
// the time at which each stops showing, so the frame for any moment is a lookup. Long sources
// are thinned evenly rather than cut short. Immutable once made.
class PokemonAnimationClip {
public:
    static constexpr int kSide = 96;
    static constexpr int kMaxFrames = 48;
    static constexpr qint64 kFrameCost = qint64(kSide) * kSide * 4;
    // A GIF over this is not decoded (ours are a few kilobytes).
    static constexpr qint64 kMaxGifBytes = 4 * 1024 * 1024;

    // One source frame and its delays in seconds, as a GIF states them (either may be absent).
    struct SourceFrame {
        QImage image;
        std::optional<double> unclampedDelay;
        std::optional<double> delay;
    };

    // Nothing for fewer than 2 source frames or fewer than 2 usable ones.
    static std::optional<PokemonAnimationClip> make(const QList<SourceFrame>& source);
    // The same from GIF bytes; a GIF states one delay per frame.
    static std::optional<PokemonAnimationClip> decodeGif(const QByteArray& bytes);

    // The frame to show `seconds` into the clock: always a valid index.
    int index(double seconds) const;
    // Seconds from `seconds` until index() gives the next frame, and a millisecond more, so
    // that a wake-up after that long lands in the next frame.
    double secondsUntilChange(double seconds) const;

    const QList<QImage>& frames() const { return m_frames; }
    const QList<double>& ends() const { return m_ends; }
    double duration() const { return m_duration; }
    qint64 cost() const { return qint64(m_frames.size()) * kFrameCost; }

    // The source frame's delay: the unclamped value first, then the clamped one, never under
    // 0.02 s; 0.1 s when the frame states none.
    static double delayOf(const SourceFrame& frame);
    // The frame drawn centred into 96 × 96 transparent pixels, scaled to fit without smoothing.
    static QImage fitted(const QImage& image);

private:
    QList<QImage> m_frames;
    QList<double> m_ends;
    double m_duration = 0;
};

} // namespace nimbrel
