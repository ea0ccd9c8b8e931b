#pragma once

#include "app/Pokemon/Journey/PokemonCelebrationValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The celebration of a Pokémon just hatched or evolved (the store's `celebration`): what the
// card shows and when the Pokémon is revealed. The reveal comes a moment after the view
// appears, on the store's scheduler, so the egg or the sparkles are seen first; with reduce
// motion it is there at once and nothing animates. Main thread only.
class PokemonCelebrationModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY revisionChanged)
    // False until the reveal; the sprite is small and clear before it, the egg or sparkles
    // after it are gone.
    Q_PROPERTY(bool revealed READ revealed NOTIFY revisionChanged)
    // Whether the change of `revealed` animates (not with reduce motion).
    Q_PROPERTY(bool animated READ animated NOTIFY revisionChanged)
    Q_PROPERTY(int revealDuration READ revealDuration CONSTANT)

public:
    static constexpr int kRevealDelayMs = 150;
    // The spring's settling time.
    static constexpr int kRevealDurationMs = 700;
    static constexpr double kHiddenScale = 0.2;

    explicit PokemonCelebrationModel(QObject* parent = nullptr);

    int revision() const { return m_revision; }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool revealed() const { return m_revealed; }
    bool animated() const { return !m_reduceMotion; }
    int revealDuration() const { return kRevealDurationMs; }

    Q_INVOKABLE nimbrel::PokemonCelebrationInfo view() const;
    // The view came on screen: the reveal follows, once per appearance.
    Q_INVOKABLE void appear();
    // Continue: the celebration ends; where it came from stays for the next one.
    Q_INVOKABLE void finish();

signals:
    void revisionChanged();

protected:
    void storeLeaving() override;
    void storeSet() override;

private:
    void scheduleReveal();
    void reveal();
    void bump();

    int m_revision = 0;
    bool m_reduceMotion = false;
    bool m_appeared = false;
    bool m_revealed = false;
    ScopedTask m_revealTask;
};

} // namespace nimbrel
