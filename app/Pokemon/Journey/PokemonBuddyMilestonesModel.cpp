/*
 * Builds the texts and progress fraction of a buddy card from the saved record and offers them to
 * QML. The free function card() does the calculation from a record and an identity alone, and
 * view() copies its result into the value type QML reads. Store signals and a changed Pokémon both
 * end in bump(), whose new revision tells the page to ask for view() again.
 */
#include "app/Pokemon/Journey/PokemonBuddyMilestonesModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Journey/PokemonBuddyRank.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"

namespace nimbrel {

namespace PokemonBuddyMilestones {

Card card(const PokemonProgress& progress, const PokemonIdentity& pokemon) {
    Card out;
    const PokemonBuddyRank rank = progress.buddyRank(pokemon);
    out.rankTitle = PokemonBuddyRanks::title(rank);
    out.rankIcon = PokemonBuddyRanks::icon(rank);
    out.reward = progress.nextBuddyReward(pokemon);
    if (out.reward)
        out.claimTitle = L(QStringLiteral("pokemonViews.buddy.claim"), {rawValue(*out.reward)});
    // With no following rank, hasNext stays false, the fraction stays 0 and the text stays empty.
    if (const std::optional<PokemonBuddyRank> following = next(rank)) {
        const qint64 hearts = progress.buddyHearts(pokemon);
        out.hasNext = true;
        // Measures only the stretch between the two ranks, while the text below shows total
        // hearts. If this rank began at 10 and the next at 30, 12 hearts would give (12 - 10) /
        // (30 - 10) = 0.1 beside "12/30".
        out.fraction =
            double(hearts - rawValue(rank)) / double(rawValue(*following) - rawValue(rank));
        out.nextText = QString::number(hearts) + QLatin1Char('/') +
                       QString::number(rawValue(*following)) + QStringLiteral(" ♥ · ") +
                       PokemonBuddyRanks::title(*following);
    }
    out.note = L(QStringLiteral("pokemonViews.buddy.note"));
    return out;
}

} // namespace PokemonBuddyMilestones

PokemonBuddyMilestonesModel::PokemonBuddyMilestonesModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::enabledChanged},
                            parent) {
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonBuddyMilestonesModel::bump);
}

QVariant PokemonBuddyMilestonesModel::pokemon() const {
    return m_pokemon ? PokemonJourneyModel::identityValue(*m_pokemon) : QVariant();
}

void PokemonBuddyMilestonesModel::setPokemon(const QVariant& pokemon) {
    const std::optional<PokemonIdentity> value = PokemonJourneyModel::identityFrom(pokemon);
    // Two empty optionals also compare equal, so clearing an already empty Pokémon emits nothing.
    if (value == m_pokemon)
        return;
    m_pokemon = value;
    emit pokemonChanged();
    bump();
}

// view() is an invokable without a notify signal of its own, so a QML binding has to read revision
// to be evaluated again.
void PokemonBuddyMilestonesModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

PokemonBuddyMilestonesInfo PokemonBuddyMilestonesModel::view() const {
    PokemonBuddyMilestonesInfo info;
    if (!store() || !m_pokemon)
        return info;
    const PokemonBuddyMilestones::Card c =
        PokemonBuddyMilestones::card(store()->progress(), *m_pokemon);
    info.rankTitle = c.rankTitle;
    info.rankIcon = c.rankIcon;
    info.hasReward = c.reward.has_value();
    info.claimTitle = c.claimTitle;
    info.hasNext = c.hasNext;
    info.fraction = c.fraction;
    info.nextText = c.nextText;
    info.note = c.note;
    return info;
}

void PokemonBuddyMilestonesModel::claim() {
    if (store())
        store()->play([](PokemonProgress& p) { return p.claimBuddyMilestone(); });
}

} // namespace nimbrel
