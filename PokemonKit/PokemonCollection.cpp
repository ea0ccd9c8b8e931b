// Collection counts, the daily journal, the gift-ledger queries and the encounter pool.
#include "PokemonKit/PokemonProgress.h"

#include <algorithm>
#include <limits>

namespace nimbrel {

namespace {
// Counts in a save are kept in range by its validation, not by the rules; sums and
// differences of them are taken in 128 bits so that no stored value can overflow them.
using Wide = __int128;

// Differences can fall below zero, for example 3 caught less 5 given away, and are then reported
// as 0.
qint64 clampToCount(Wide n) {
    if (n < 0)
        return 0;
    if (n > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(n);
}

// The shiny and the ordinary variant share a species number and so count once.
std::set<qint64> caughtSpecies(const QList<PokemonCatch>& caught) {
    std::set<qint64> ids;
    for (const PokemonCatch& c : caught)
        ids.insert(c.pokemon.speciesID);
    return ids;
}

qint64 speciesInGeneration(const PokemonCatalog& catalog, qint64 generation) {
    return std::count_if(catalog.begin(), catalog.end(),
                         [&](const PokemonSpecies& s) { return s.generation == generation; });
}

// Walks the catalogue, not the catches, so a caught species the catalogue does not list is left
// out. The set counts a species once even if it is listed twice.
qint64 caughtInGeneration(const PokemonCatalog& catalog, qint64 generation,
                          const std::set<qint64>& own) {
    std::set<qint64> found;
    for (const PokemonSpecies& s : catalog) {
        if (s.generation == generation && own.contains(s.id))
            found.insert(s.id);
    }
    return static_cast<qint64>(found.size());
}
} // namespace

// An escape touches only the two counters; the daily journal and the catch list record successes
// alone.
void PokemonProgress::record(const PokemonIdentity& pokemon, bool success, PokemonDate now,
                             const PokemonCalendar& calendar) {
    if (!success) {
        attempts += 1;
        escaped += 1;
        return;
    }
    // Must run before the catch list changes: it looks there to decide whether the species is new,
    // and afterwards would always find it.
    recordDailyCatch(pokemon, now, calendar);
    attempts += 1;
    if (PokemonCatch* c = findCatch(pokemon)) {
        c->count += 1;
        // A clock set back must not leave the latest catch before the first one: the save
        // check would then refuse every later save of the record.
        if (now > c->latestCaught)
            c->latestCaught = now;
    } else {
        caught.append(PokemonCatch{pokemon, 1, now, now});
    }
}

// Asks whether the variant was ever caught, not whether a copy is left: the record remains when
// ownedCount has dropped to 0.
bool PokemonProgress::owns(const PokemonIdentity& pokemon) const {
    return findCatch(pokemon) != nullptr;
}

// Copies still in hand, derived from the ledgers on each call. With 5 caught, 2 exchanged, 1
// evolved and 1 gifted, 1 is left.
qint64 PokemonProgress::ownedCount(const PokemonIdentity& pokemon) const {
    const PokemonCatch* c = findCatch(pokemon);
    const QString key = pokemon.id();
    Wide n = c ? c->count : 0;
    n -= exchangedDuplicates.value(key, 0);
    n -= adventure.evolvedCopies.value(key, 0);
    n -= giftedCount(pokemon);
    return clampToCount(n);
}

qint64 PokemonProgress::count(qint64 generation, const PokemonCatalog& catalog) const {
    return caughtInGeneration(catalog, generation, caughtSpecies(caught));
}

qint64 PokemonProgress::uniqueSpeciesCount() const {
    return static_cast<qint64>(caughtSpecies(caught).size());
}

// Adds up the catch records alone, so copies exchanged, evolved or gifted later still count.
qint64 PokemonProgress::totalCaught() const {
    Wide sum = 0;
    for (const PokemonCatch& c : caught)
        sum += c.count;
    return clampToCount(sum);
}

// Returns the first generation of which no more than half is caught, or which the catalogue leaves
// empty. With 151 species, 75 caught give 150 and the walk stops; 76 give 152 and it goes on.
// Later generations are not looked at until the earlier ones pass.
qint64 PokemonProgress::unlockedGeneration(const PokemonCatalog& catalog) const {
    const std::set<qint64> own = caughtSpecies(caught);
    for (qint64 g = 1; g <= 8; ++g) {
        const qint64 n = speciesInGeneration(catalog, g);
        if (n == 0 || n >= 2 * caughtInGeneration(catalog, g, own))
            return g;
    }
    return 9;
}

// Matches the more-than-half test above: for 151 species with 75 caught it gives 75 - 75 + 1 = 1,
// and with 76 it gives 0.
qint64 PokemonProgress::remainingToUnlock(qint64 generation, const PokemonCatalog& catalog) const {
    const qint64 n = speciesInGeneration(catalog, generation);
    return std::max<qint64>(0, n / 2 - count(generation, catalog) + 1);
}

// Removal is tried first, so it works with a full team too. False means only that an addition was
// refused, for a seventh companion or a variant without a catch record.
bool PokemonProgress::toggleCompanion(const PokemonIdentity& pokemon) {
    if (companions.contains(pokemon)) {
        companions.removeAll(pokemon);
        return true;
    }
    if (companions.size() >= 6 || !owns(pokemon))
        return false;
    companions.append(pokemon);
    return true;
}

void PokemonProgress::collectStone(const QString& stoneID) {
    megaStones.insert(stoneID);
}

// No stone means switching the form off. A stone must belong to the same species and have been
// collected; setting one replaces the variant's earlier choice, as the map holds one per variant.
bool PokemonProgress::setMega(const std::optional<PokemonMegaStone>& stone,
                              const PokemonIdentity& pokemon) {
    if (!owns(pokemon))
        return false;
    if (!stone) {
        activeMega.remove(pokemon.id());
        return true;
    }
    if (stone->speciesID != pokemon.speciesID || !megaStones.contains(stone->id))
        return false;
    activeMega.insert(pokemon.id(), stone->id);
    return true;
}

// --- Gift ledger queries -------------------------------------------------------------------

qint64 PokemonProgress::giftedCount(const PokemonIdentity& pokemon) const {
    // Each entry in the sent list stands for one copy.
    return std::count_if(gifts.sent.begin(), gifts.sent.end(),
                         [&](const PokemonGift& g) { return g.pokemon == pokemon; });
}

// The last copy is held back, so a variant owned once gives 0.
qint64 PokemonProgress::giftableCount(const PokemonIdentity& pokemon) const {
    return std::max<qint64>(0, ownedCount(pokemon) - 1);
}

// --- The daily journal ---------------------------------------------------------------------

QString PokemonProgress::summaryDay(PokemonDate date, const PokemonCalendar& calendar) {
    // The zero padding makes text order equal date order, which the sort in updateToday relies on.
    // A moment without a valid day gets a fixed key that sorts before real dates.
    const QDate day = calendar.day(date);
    if (!day.isValid())
        return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

// Returns a copy, and for a day without an entry a fresh one that is not stored; changes go
// through updateToday.
PokemonDailySummary PokemonProgress::todaySummary(PokemonDate now,
                                                  const PokemonCalendar& calendar) const {
    const QString key = summaryDay(now, calendar);
    for (const PokemonDailySummary& s : goals.summaries) {
        if (s.day == key)
            return s;
    }
    PokemonDailySummary fresh;
    fresh.day = key;
    return fresh;
}

// Edits a copy of the day's entry, then swaps it for the stored one, so each day keeps a single
// entry. The list ends up oldest first.
void PokemonProgress::updateToday(PokemonDate now, const PokemonCalendar& calendar,
                                  const std::function<void(PokemonDailySummary&)>& change) {
    PokemonDailySummary today = todaySummary(now, calendar);
    change(today);
    QList<PokemonDailySummary>& days = goals.summaries;
    days.removeIf([&](const PokemonDailySummary& s) { return s.day == today.day; });
    days.append(today);
    std::stable_sort(
        days.begin(), days.end(),
        [](const PokemonDailySummary& a, const PokemonDailySummary& b) { return a.day < b.day; });
    // Keeps the seven latest days by date, not by time of writing: after a clock set back, an
    // entry older than seven stored days is dropped at once.
    if (days.size() > 7)
        days.remove(0, days.size() - 7);
}

void PokemonProgress::recordDailyCatch(const PokemonIdentity& pokemon, PokemonDate now,
                                       const PokemonCalendar& calendar) {
    // Compares species only, so a first shiny of a species already caught is not new.
    const bool isNew = std::none_of(caught.begin(), caught.end(), [&](const PokemonCatch& c) {
        return c.pokemon.speciesID == pokemon.speciesID;
    });
    updateToday(now, calendar, [&](PokemonDailySummary& s) {
        s.catches += 1;
        if (pokemon.shiny)
            s.shiny += 1;
        s.species[pokemon.speciesID] += 1;
        if (isNew)
            s.newSpecies.insert(pokemon.speciesID);
    });
}

// --- Encounters ----------------------------------------------------------------------------

QList<PokemonSpecies> PokemonProgress::encounterPool(const PokemonCatalog& catalog,
                                                     std::optional<PokemonTerrain> filter) const {
    // A species must belong to an unlocked generation and match the terrain. Without a filter the
    // saved terrain decides.
    const qint64 open = unlockedGeneration(catalog);
    const PokemonTerrain t = filter.value_or(terrain);
    QList<PokemonSpecies> pool;
    for (const PokemonSpecies& s : catalog) {
        if (s.generation <= open && matches(t, s))
            pool.append(s);
    }
    return pool;
}

// Tries the pool for the new terrain first, so a terrain that offers no encounters is refused and
// the old one stays.
bool PokemonProgress::selectTerrain(PokemonTerrain newTerrain, const PokemonCatalog& catalog) {
    if (encounterPool(catalog, newTerrain).isEmpty())
        return false;
    terrain = newTerrain;
    return true;
}

} // namespace nimbrel
