#pragma once

#include "app/Pokemon/Encounters/PokemonThrowTimeline.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The wild encounter panel's clock: follows the store's encounter and hands the view the
// frame of the throw animation for the moment. It redraws at most 30 times a second, only
// while something moves (never while the Pokémon waits, never with reduce motion on, and
// not once the picture has come to rest), on the store's own clock and scheduler.
class PokemonThrowAnimator : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY frameChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY frameChanged)
    Q_PROPERTY(double spriteScale READ spriteScale NOTIFY frameChanged)
    Q_PROPERTY(double spriteOpacity READ spriteOpacity NOTIFY frameChanged)
    Q_PROPERTY(double spriteX READ spriteX NOTIFY frameChanged)
    Q_PROPERTY(double spriteY READ spriteY NOTIFY frameChanged)
    Q_PROPERTY(bool ballVisible READ ballVisible NOTIFY frameChanged)
    Q_PROPERTY(double ballX READ ballX NOTIFY frameChanged)
    Q_PROPERTY(double ballY READ ballY NOTIFY frameChanged)
    Q_PROPERTY(double ballRotation READ ballRotation NOTIFY frameChanged)
    Q_PROPERTY(double ballOpacity READ ballOpacity NOTIFY frameChanged)
    Q_PROPERTY(bool flashVisible READ flashVisible NOTIFY frameChanged)
    Q_PROPERTY(double flashWidth READ flashWidth NOTIFY frameChanged)
    Q_PROPERTY(double flashOpacity READ flashOpacity NOTIFY frameChanged)
    Q_PROPERTY(bool sparklesVisible READ sparklesVisible NOTIFY frameChanged)
    Q_PROPERTY(double sparkleDistance READ sparkleDistance NOTIFY frameChanged)
    Q_PROPERTY(double sparkleOpacity READ sparkleOpacity NOTIFY frameChanged)
    Q_PROPERTY(double stoneOpacity READ stoneOpacity NOTIFY frameChanged)

public:
    explicit PokemonThrowAnimator(QObject* parent = nullptr);
    ~PokemonThrowAnimator() override;

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool ticking() const { return m_tick != 0; }
    const PokemonThrowFrame& frame() const { return m_frame; }

    double spriteScale() const { return m_frame.spriteScale; }
    double spriteOpacity() const { return m_frame.spriteOpacity; }
    double spriteX() const { return m_frame.spriteX; }
    double spriteY() const { return m_frame.spriteY; }
    bool ballVisible() const { return m_frame.ballVisible; }
    double ballX() const { return m_frame.ballX; }
    double ballY() const { return m_frame.ballY; }
    double ballRotation() const { return m_frame.ballRotation; }
    double ballOpacity() const { return m_frame.ballOpacity; }
    bool flashVisible() const { return m_frame.flashVisible; }
    double flashWidth() const { return m_frame.flashWidth; }
    double flashOpacity() const { return m_frame.flashOpacity; }
    bool sparklesVisible() const { return m_frame.sparklesVisible; }
    double sparkleDistance() const { return m_frame.sparkleDistance; }
    double sparkleOpacity() const { return m_frame.sparkleOpacity; }
    double stoneOpacity() const { return m_frame.stoneOpacity; }

    // Computes the frame for the store's time now (the timer calls it).
    void refresh();

signals:
    void frameChanged();

protected:
    // A store going stops the tick; a new store (or none) and its encounter's news are
    // drawn afresh.
    void storeLeaving() override { stopTicking(); }
    void storeSignalled() override { refresh(); }

private:
    void stopTicking();

    bool m_reduceMotion = false;
    PokemonThrowFrame m_frame;
    TaskId m_tick = 0;
    Scheduler* m_tickScheduler = nullptr;
};

} // namespace nimbrel
