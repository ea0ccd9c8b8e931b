// The player's actions on the store: each applies one rule of the game to a copy of the
// published record, saves the copy and publishes it only when the save succeeded.
#include "app/Localization/L10n.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Time/RandomSource.h"

#include <QPointer>

namespace nimbrel {

// Runs the wild encounter from its appearance to its outcome and sends the other player actions
// through commit, or through the same order of steps written out. A throw spans two timers:
// throwBall pays and fixes the outcome, resolveThrow applies it after 3200 ms, and the encounter
// clears 2800 ms later. The encounter's id ties those callbacks to the throw that scheduled them.
// A refused rule or a failed save leaves the published record as it was, so notices, celebrations
// and new encounters follow only after success.
bool PokemonStore::commit(const std::function<bool(PokemonProgress&)>& rule) {
    PokemonProgress copy = m_progress;
    if (!rule(copy))
        return false;
    if (!save(copy))
        return false;
    publishProgress(std::move(copy));
    return true;
}

PokemonEncounter PokemonStore::makeEncounter(const PokemonIdentity& pokemon,
                                             const std::optional<QString>& stoneID) {
    return PokemonEncounter(pokemon, stoneID, now(), kEncounterLifetime, *m_uuids);
}

void PokemonStore::summon(bool allowStone) {
    if (!m_enabled || !m_storageHealthy || m_encounter)
        return;
    // The roll comes last, so no random number is drawn when stones are not allowed or the
    // catalogue is empty. Otherwise one roll in ten, the value 0 of ten, brings a stone.
    if (allowStone && !m_megaCatalog.isEmpty() && m_random.bounded(10) == 0) {
        QList<const PokemonMegaStone*> pool;
        for (const PokemonMegaStone& stone : m_megaCatalog) {
            if (!m_progress.megaStones.contains(stone.id))
                pool.append(&stone);
        }
        // Stones not yet owned come first. Once all are owned the whole catalogue is used, so the
        // pool cannot be empty when it is indexed below.
        if (pool.isEmpty()) {
            for (const PokemonMegaStone& stone : m_megaCatalog)
                pool.append(&stone);
        }
        const PokemonMegaStone* stone = pool[qsizetype(m_random.bounded(pool.size()))];
        qCInfo(lcPokemon, "Pokemon: a Mega Stone appears");
        publishEncounter(makeEncounter({stone->speciesID, false}, stone->id));
        return;
    }
    // Choosing the next wild encounter can change the record, so that change is saved before
    // anything appears. If the save fails, no encounter is shown.
    PokemonProgress copy = m_progress;
    const std::optional<PokemonIdentity> pokemon = copy.nextWildEncounter(m_catalog, *m_generator);
    if (!pokemon || !save(copy))
        return;
    publishProgress(std::move(copy));
    qCInfo(lcPokemon, "Pokemon: a wild Pokémon appears");
    publishEncounter(makeEncounter(*pokemon, std::nullopt));
}

void PokemonStore::dismissEncounter() {
    // A throw in progress cannot be dismissed: its ball is already spent, and resolveThrow needs
    // the encounter still present to apply the outcome.
    if (m_encounter && m_encounter->phase == PokemonEncounter::Phase::throwing)
        return;
    publishEncounter(std::nullopt);
}

void PokemonStore::selectBall(PokemonBall ball) {
    commit([ball](PokemonProgress& p) { return p.selectBall(ball); });
}

void PokemonStore::selectBerry(std::optional<PokemonBerry> berry) {
    if (!m_enabled || !m_storageHealthy)
        return;
    // Stock is only checked here. The berry is spent later, together with the ball, in throwBall.
    // An empty choice skips this check.
    if (berry && m_progress.berryCount(*berry) < 1)
        return;
    if (!m_encounter)
        return;
    PokemonEncounter changed = *m_encounter;
    if (!changed.selectBerry(berry, now()))
        return;
    publishEncounter(std::move(changed));
}

// A berry on the current encounter changes the odds, so throwBall's roll takes it into account
// without passing it.
double PokemonStore::catchChance(PokemonBall ball, const PokemonSpecies& species) const {
    const double base = species.catchProbability();
    if (m_encounter && m_encounter->berry)
        return probability(*m_encounter->berry, ball, base);
    return probability(ball, base, false);
}

void PokemonStore::throwBall(std::optional<PokemonBall> chosen) {
    if (!m_enabled || !m_storageHealthy || !m_encounter)
        return;
    const PokemonSpecies* target = species(m_encounter->pokemon.speciesID);
    if (!target)
        return;
    const bool stone = m_encounter->stoneID.has_value();
    // A stone encounter ignores the chosen ball and uses the regular one, which must still pass
    // canUse.
    const PokemonBall ball = stone ? PokemonBall::poke : chosen.value_or(PokemonBall::poke);
    if (!m_progress.canUse(ball))
        return;
    // The throw is tried on a copy first, so an encounter that refuses it costs the player
    // nothing.
    PokemonEncounter thrown = *m_encounter;
    if (!thrown.beginThrow(ball, now()))
        return;
    if (!stone) {
        const std::optional<PokemonBerry> berry = thrown.berry;
        // Ball and berry are paid in one commit. If the berry cannot be consumed, the copy that
        // already lost its ball is dropped, so neither is spent. Stones skip this payment.
        if (!commit([&](PokemonProgress& p) {
                return p.consumeBall(ball) && (!berry || p.consumeBerry(*berry));
            }))
            return;
    }
    publishEncounter(thrown);
    // The outcome is fixed now and only revealed later. A chance of 0.3 succeeds on a roll of 0.29
    // and fails on 0.3; a stone succeeds without a roll.
    const bool success = stone || catchChance(ball, *target) > m_random.unit();
    const QUuid id = thrown.id;
    // The timer may outlive the store; the QPointer becomes null when the store is destroyed, and
    // the callback then does nothing.
    QPointer<PokemonStore> self(this);
    m_throwTasks.push_back(
        m_scheduler.after(std::chrono::milliseconds(kThrowResultMs), [self, id, success] {
            if (self)
                self->resolveThrow(id, success);
        }));
}

// Applies the outcome only if the same encounter is still in its throwing phase, so a late timer
// cannot touch another one.
void PokemonStore::resolveThrow(QUuid encounterID, bool success) {
    if (!m_enabled || !m_encounter || m_encounter->id != encounterID ||
        m_encounter->phase != PokemonEncounter::Phase::throwing)
        return;
    PokemonEncounter resolved = *m_encounter;
    resolved.resolve(success, now());
    PokemonProgress copy = m_progress;
    bool firstCatch = false;
    if (resolved.stoneID) {
        copy.collectStone(*resolved.stoneID);
    } else {
        // Failed throws are recorded too, with success false; only a catch earns the reward below.
        copy.record(resolved.pokemon, success, now(), m_calendar);
        if (success) {
            copy.rewardWildCatch(resolved.pokemon, m_catalog, resolved.berry);
            // Ownership is read from the published record because the copy already went through
            // record. This must happen before the copy is published.
            firstCatch = !m_progress.owns(resolved.pokemon);
        }
    }
    if (save(copy)) {
        // The record is published before newCapture is emitted, so its listeners already find the
        // catch in the store.
        publishProgress(std::move(copy));
        publishEncounter(resolved);
        if (firstCatch) {
            qCInfo(lcPokemon, "Pokemon: first catch of a variant");
            emit newCapture(resolved.pokemon);
        }
    } else {
        // The outcome could not be saved, so the encounter ends without a result. The ball and
        // berry paid in throwBall stay spent.
        publishEncounter(std::nullopt);
    }
    QPointer<PokemonStore> self(this);
    m_throwTasks.push_back(
        m_scheduler.after(std::chrono::milliseconds(kThrowClearMs), [self, encounterID] {
            // Comparing ids keeps this timer from closing a newer encounter that began in the
            // meantime.
            if (self && self->m_encounter && self->m_encounter->id == encounterID)
                self->publishEncounter(std::nullopt);
        }));
}

bool PokemonStore::exchangeDuplicates(const QList<PokemonExchangeItem>& items, PokemonBall ball,
                                      qint64 batches) {
    PokemonProgress copy = m_progress;
    // A refused exchange sets its own error text here, whereas a failed save leaves the one that
    // save published.
    if (!copy.exchange(items, ball, batches)) {
        setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.exchangeChanged")));
        return false;
    }
    // The received kind of ball also becomes the selected one, stored in the same save as the
    // exchange.
    copy.selectBall(ball);
    if (!save(copy))
        return false;
    publishProgress(std::move(copy));
    return true;
}

void PokemonStore::setMega(const PokemonIdentity& pokemon,
                           const std::optional<PokemonMegaStone>& stone) {
    commit([&](PokemonProgress& p) { return p.setMega(stone, pokemon); });
}

void PokemonStore::evolvePokemon(const PokemonIdentity& pokemon, const PokemonSpecies& target) {
    if (!m_enabled || !m_storageHealthy)
        return;
    // The rule hands its result out through this variable, which is used only once commit has
    // succeeded.
    std::optional<PokemonIdentity> evolved;
    const PokemonDate at = now();
    if (!commit([&](PokemonProgress& p) {
            evolved = p.evolve(pokemon, target, m_catalog, at);
            return evolved.has_value();
        }))
        return;
    setCelebration(evolved, false);
}

void PokemonStore::refreshAdventure(PokemonDate at) {
    // Before the change time nothing is written. If a later save fails, the published time stays
    // unchanged, so the next call tries again.
    if (!m_enabled || at < m_progress.adventure.biomeChangesAt)
        return;
    if (!m_enabled || !m_storageHealthy)
        return;
    commit([&](PokemonProgress& p) {
        p.refreshBiome(at, *m_generator);
        return true;
    });
}

void PokemonStore::beginLegendEncounter(PokemonLegend legend) {
    if (m_encounter || !m_enabled || !m_storageHealthy)
        return;
    std::optional<PokemonIdentity> pokemon;
    // Taking the legend is saved before it appears, so a failed save shows no encounter.
    if (!commit([&](PokemonProgress& p) {
            pokemon = p.takeLegendEncounter(legend, m_catalog);
            return pokemon.has_value();
        }))
        return;
    publishEncounter(makeEncounter(*pokemon, std::nullopt));
}

void PokemonStore::startTrip(const QList<PokemonIdentity>& party, PokemonBiome biome) {
    if (!m_enabled || !m_storageHealthy)
        return;
    const PokemonDate at = now();
    if (commit([&](PokemonProgress& p) {
            return p.startExpedition(party, biome, m_catalog, at, *m_generator, *m_uuids);
        }))
        setAdventureNotice(PokemonWords::of(QStringLiteral("pokemon.journey.started")));
}

void PokemonStore::claimTrip() {
    if (!m_progress.adventure.expedition || !m_enabled || !m_storageHealthy)
        return;
    // The trip is copied because commit replaces the published record, and the reward is still
    // needed for the notice afterwards.
    const PokemonExpedition trip = *m_progress.adventure.expedition;
    const PokemonDate at = now();
    if (!commit([&](PokemonProgress& p) { return p.claimExpedition(trip.id, at); }))
        return;
    const PokemonTripReward& r = trip.reward;
    // The order of these six values must match the placeholders of the text. The egg is given as a
    // number, 1 or 0.
    setAdventureNotice(PokemonWords::of(
        QStringLiteral("pokemon.journey.tripReward"),
        {QString::number(r.greatBalls), QString::number(r.ultraBalls), QString::number(r.berries),
         QString::number(r.candy), QString::number(r.stone), QString::number(r.egg ? 1 : 0)}));
}

void PokemonStore::hatchEgg(const QUuid& egg) {
    if (!m_enabled || !m_storageHealthy)
        return;
    std::optional<PokemonIdentity> hatched;
    const PokemonDate at = now();
    if (!commit([&](PokemonProgress& p) {
            hatched = p.hatch(egg, at);
            return hatched.has_value();
        }))
        return;
    setCelebration(hatched, true);
}

void PokemonStore::beginResearchEncounter() {
    if (m_encounter || !m_progress.adventure.specialEncounter || !m_enabled || !m_storageHealthy)
        return;
    // Copied before the rule resets the field. Saving the reset first means one stored encounter
    // cannot be started twice.
    const PokemonIdentity pokemon = *m_progress.adventure.specialEncounter;
    if (!commit([](PokemonProgress& p) {
            p.adventure.specialEncounter.reset();
            return true;
        }))
        return;
    publishEncounter(makeEncounter(pokemon, std::nullopt));
}

void PokemonStore::finishResearchRound() {
    if (!m_enabled || !m_storageHealthy)
        return;
    if (commit([&](PokemonProgress& p) { return p.claimResearchRound(m_catalog, *m_generator); }))
        setAdventureNotice(PokemonWords::of(QStringLiteral("pokemon.journey.researchReward")));
}

} // namespace nimbrel
