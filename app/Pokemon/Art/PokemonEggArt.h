#pragma once

#include "platform/Quick/MovingPaintedItem.h"

#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QPainter;

namespace nimbrel {

// The small drawn egg of the incubator cards and of a hatching's celebration: a cream shell
// with three mint spots. A ready egg wobbles ±5° with a period of 2π/7 s.
namespace PokemonEggDrawing {
// The clock and scheduler the wobble follows (the system's and the main thread's unless a
// test sets its own).
FrameSource& frames();
// The tilt in degrees at `t` seconds since 2001-01-01 UTC: 5·sin(7t) for a ready egg with
// motion allowed, 0 otherwise.
double wobbleAngle(bool ready, bool reduceMotion, double t);
// The egg filling `size`, turned by `angle` degrees about its centre.
void paint(QPainter& painter, const QSizeF& size, double angle);
} // namespace PokemonEggDrawing

// The egg as an item. Only a ready egg with motion allowed takes frames from the shared beat
// (at most 12 a second, while it is shown); a still egg is drawn upright once and holds no
// timer. PokemonEggArt.qml wraps it with its accessible name.
class PokemonEggArtItem : public nimbrel::MovingPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonEggDrawing)
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // The tilt the next frame shows (for tests).
    Q_PROPERTY(double angle READ angle)

public:
    static constexpr std::chrono::milliseconds kFrameInterval{83}; // 1/12 s

    explicit PokemonEggArtItem(QQuickItem* parent = nullptr);

    bool ready() const { return m_ready; }
    void setReady(bool on);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    double angle() const;

    void paint(QPainter* painter) override;

signals:
    void readyChanged();
    void reduceMotionChanged();

protected:
    bool moves() const override { return m_ready && !m_reduceMotion; }
    std::chrono::milliseconds frameInterval() const override { return kFrameInterval; }

private:
    bool m_ready = false;
    bool m_reduceMotion = false;
};

} // namespace nimbrel
