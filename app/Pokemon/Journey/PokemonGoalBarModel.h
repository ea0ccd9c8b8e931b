#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/Journey/PokemonGoalBarValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

// What the goal bar's status slot offers for the tracked album, first match first.
enum class PokemonGoalStatus {
    none,     // the player already stands where the album can progress
    complete, // every species caught (claim while not yet claimed)
    unlock,   // the missing species all lie in closed generations
    goTo,     // go to the terrain where the missing species live
};

// The goal bar's rules as plain values over the record, so tests read them without a view.
namespace PokemonGoalBar {

struct Lure {
    bool running = false;
    QString text; // "Lure: 7/10", with " · paused" when nothing matches the terrain
    bool useEnabled = false;
};

struct State {
    std::optional<PokemonAlbum> album;
    qint64 caught = 0;
    qint64 total = 0;
    PokemonGoalStatus status = PokemonGoalStatus::none;
    bool claimable = false; // complete and not yet claimed
    std::optional<PokemonTerrain> suggested;
    Lure lure;
    qint64 berries = 0;
};

State state(const PokemonProgress& progress, const PokemonCatalog& catalog);

} // namespace PokemonGoalBar

// The compact card above every journey page: the tracked album, what to do next for it, the
// album lure and the berries. Every text and enabled flag comes from here; the actions follow
// the store's one order (nothing while the game is off or its file unreadable; copy, rule,
// save, publish). Main thread only.
class PokemonGoalBarModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonGoalBarModel(QObject* parent = nullptr);

    int revision() const { return m_revision; }

    Q_INVOKABLE nimbrel::PokemonGoalBarInfo view() const;
    Q_INVOKABLE void claim();
    Q_INVOKABLE void goToSuggested();
    Q_INVOKABLE void useLure();
    Q_INVOKABLE void stopLure();

signals:
    void revisionChanged();

private:
    void act(const std::function<bool(PokemonProgress&)>& rule);
    void bump();

    int m_revision = 0;
};

} // namespace nimbrel
