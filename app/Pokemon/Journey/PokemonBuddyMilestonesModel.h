#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/Journey/PokemonBuddyMilestonesValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The buddy milestones card: the rank reached with a Pokémon, the way to the next rank and
// the milestone reward waiting to be claimed.
namespace PokemonBuddyMilestones {

struct Card {
    QString rankTitle;
    QString rankIcon;
    // The lowest reached milestone not yet claimed, and its button's label.
    std::optional<PokemonBuddyRank> reward;
    QString claimTitle;
    // Below the best rank: the share of the way from this rank to the next, and
    // "12/30 ♥ · Great buddy".
    bool hasNext = false;
    double fraction = 0;
    QString nextText;
    QString note;
};

Card card(const PokemonProgress& progress, const PokemonIdentity& pokemon);

} // namespace PokemonBuddyMilestones

// The card for its QML: shows `pokemon` (a PokemonJourneyModel::identityValue) of the
// store's record; the claim always pays the current buddy's next reached milestone. Main
// thread only.
class PokemonBuddyMilestonesModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant pokemon READ pokemon WRITE setPokemon NOTIFY pokemonChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonBuddyMilestonesModel(QObject* parent = nullptr);

    QVariant pokemon() const;
    void setPokemon(const QVariant& pokemon);
    int revision() const { return m_revision; }

    Q_INVOKABLE nimbrel::PokemonBuddyMilestonesInfo view() const;
    Q_INVOKABLE void claim();

signals:
    void pokemonChanged();
    void revisionChanged();

private:
    void bump();

    std::optional<PokemonIdentity> m_pokemon;
    int m_revision = 0;
};

} // namespace nimbrel
