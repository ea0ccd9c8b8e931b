/*
 * Turns the store's encounter into the animation frame that QML reads, and runs a repeating task
 * only while the timeline reports movement. Store news, ticks and changes of the reduce-motion
 * setting all end in refresh(), which recomputes the frame from the clock and starts or stops the
 * task itself.
 */
#include "app/Pokemon/Encounters/PokemonThrowAnimator.h"

#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/UserPresence/ReduceMotion.h"

namespace nimbrel {

PokemonThrowAnimator::PokemonThrowAnimator(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::encounterChanged}, parent) {
    // Read once per process: the desktop's setting at start.
    static const bool reduce = systemReducesMotion();
    m_reduceMotion = reduce;
    connect(this, &PokemonStoreViewModel::storeChanged, this, &PokemonThrowAnimator::refresh);
}

PokemonThrowAnimator::~PokemonThrowAnimator() {
    stopTicking();
}

void PokemonThrowAnimator::setReduceMotion(bool on) {
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    refresh();
}

void PokemonThrowAnimator::stopTicking() {
    // The task is cancelled on the scheduler that issued its id, without asking store(), which may
    // be changing.
    if (m_tick && m_tickScheduler)
        m_tickScheduler->cancel(m_tick);
    m_tick = 0;
    m_tickScheduler = nullptr;
}

void PokemonThrowAnimator::refresh() {
    using PokemonThrowTimeline::Phase;
    PokemonThrowFrame next;
    bool moving = false;
    // Without a store or an encounter the default frame stands and moving stays false, so a
    // running tick stops below.
    if (store() && store()->encounter()) {
        const PokemonEncounter& e = *store()->encounter();
        const double now = store()->now().secondsSinceReference();
        const double t = e.throwStartedAt ? now - e.throwStartedAt->secondsSinceReference() : 0;
        const double r = e.resolvedAt ? now - e.resolvedAt->secondsSinceReference() : 0;
        const bool stone = e.stoneID.has_value();
        next = PokemonThrowTimeline::frame(e.phase, stone, t, r, m_reduceMotion);
        moving = PokemonThrowTimeline::moving(e.phase, stone, t, r, m_reduceMotion);
    }
    const bool wasTicking = m_tick != 0;
    if (moving && !m_tick) {
        m_tickScheduler = &store()->scheduler();
        // Guards against a tick that runs after this object is gone.
        QPointer<PokemonThrowAnimator> self(this);
        m_tick = m_tickScheduler->every(std::chrono::milliseconds(PokemonThrowTimeline::kFrameMs),
                                        [self] {
                                            if (self)
                                                self->refresh();
                                        });
    } else if (!moving && m_tick) {
        stopTicking();
    }
    // The ticking property also notifies through frameChanged, so starting or stopping must emit
    // even when the frame is equal.
    if (next == m_frame && wasTicking == (m_tick != 0))
        return;
    m_frame = next;
    emit frameChanged();
}

} // namespace nimbrel
