// What each section of the species detail sheet shows, derived afresh from the store: the
// header, summary, where-to-look card, evolution actions, metrics, base stats, abilities,
// mega forms, the evolution line and the catch dates.
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/DateTimeText.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Detail/PokemonDetailLogic.h"
#include "app/Pokemon/Detail/PokemonDetailModel.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include "PokemonKit/PokemonEvolutionRules.h"
#include "PokemonKit/PokemonTerrain.h"

#include <QLocale>

#include <algorithm>

namespace nimbrel {

namespace {
// Fills the numbered placeholders of a localized text, replacing every occurrence of each. The
// second one is touched only when b is non-null, so a caller with one value can leave b out and a
// "{1}" in the text would stay as it is. The replacements run in turn, so a "{1}" that arrives
// inside a is replaced as well.
QString fill(QString text, const QString& a, const QString& b = {}) {
    text.replace(QStringLiteral("{0}"), a);
    if (!b.isNull())
        text.replace(QStringLiteral("{1}"), b);
    return text;
}
// Turns the stored moment into local time before taking its date, so a catch close to midnight is
// listed under the day it was on the user's own clock. An invalid moment gives an empty text
// instead of a made-up date.
QString dateText(PokemonDate date) {
    const QDateTime moment = date.toDateTime();
    return moment.isValid()
               ? DateTimeText::numericDateText(moment.toLocalTime().date(), currentAppLang())
               : QString();
}
// Scans the catches for the exact pair of species and variant and returns the first match's count,
// or 0 when there is none. The species number and the variant are passed apart so that the metrics
// can ask for both variants, whichever one the sheet shows.
qint64 catchCount(const PokemonProgress& p, qint64 speciesID, bool shiny) {
    for (const PokemonCatch& c : p.caught) {
        if (c.pokemon == PokemonIdentity{speciesID, shiny})
            return c.count;
    }
    return 0;
}
} // namespace

// Gathers the lookups once at the top, then fills the sections from them. The species is null when
// the store finds none, and the mega form is often absent, so each value that both can supply is
// chosen in the same order: mega form, then species, then a fixed fallback. Keep that order in new
// sections, and test the species before following the pointer.
PokemonDetailSheet PokemonDetailModel::view() const {
    PokemonDetailSheet out;
    // Without a store the sheet keeps the defaults of its members, so it compares equal to a
    // freshly constructed one.
    if (!store())
        return out;
    // Shortens the keys of this sheet's own texts: text("give") looks up
    // "pokemonViews.detail.give". Keys under another prefix have to go through L() in full.
    auto text = [](const char* key) {
        return L(QStringLiteral("pokemonViews.detail.") + QLatin1String(key));
    };
    const PokemonStore& store = *this->store();
    const PokemonProgress& p = store.progress();
    const PokemonCatalog& catalog = store.catalog();
    const PokemonSpecies* species = store.species(m_pokemon.speciesID);
    const std::optional<PokemonMegaStone> mega = store.megaForm(m_pokemon);
    const PokemonRarity rarity = detailRarity(species, m_pokemon.shiny);
    const qint64 owned = p.ownedCount(m_pokemon);
    // Points into the progress's own list of catches, so it holds only while that list is
    // unchanged. It is used within this call and never stored in the sheet.
    const PokemonCatch* capture = nullptr;
    for (const PokemonCatch& c : p.caught) {
        if (c.pokemon == m_pokemon) {
            capture = &c;
            break;
        }
    }
    // With neither a mega form nor a species these three lists are empty, so the stat loop below
    // adds nothing and the total stays 0.
    const QStringList types = mega ? mega->types : (species ? species->types : QStringList());
    const QList<qint64> stats = mega ? mega->stats : (species ? species->stats : QList<qint64>());
    const QStringList abilities =
        mega ? mega->abilities : (species ? species->abilities : QStringList());

    // Header.
    out.back = L(QStringLiteral("pokemon.back"));
    // The two thresholds differ on purpose of use: with exactly one copy owned the section is
    // shown but giving is disabled, and from two copies giving is enabled too.
    out.showGiveShare = owned >= 1;
    out.giveEnabled = owned >= 2;
    out.give = text("give");
    out.giveHelp = text("giveHelp");
    out.share = text("share");
    out.numberLine = numberLine(m_pokemon.speciesID, species);

    // Summary. The habitat art draws grassland and a normal type where the species names
    // neither.
    const QString habitat = species ? species->habitat : QStringLiteral("grassland");
    // An empty habitat or type must not overwrite the sheet's defaults, which the habitat art
    // relies on.
    if (!habitat.isEmpty())
        out.habitat = habitat;
    // value(0) yields an empty string for an empty list, so this one test covers both a missing
    // and a blank first type, and first() is reached only when the list has an element.
    if (!types.value(0).isEmpty())
        out.primaryType = types.first();
    out.rarity = int(rarity);
    out.rarityTitle = L(QStringLiteral("pokemon.rarity.") + rawValue(rarity));
    out.rarityTint = rarityTint(rarity);
    // Asks whether a catch entry exists for this variant, while the give and share flags above
    // come from the owned count. The two are separate questions.
    out.captured = capture != nullptr;
    out.name = mega ? mega->formName : (species ? species->name : QStringLiteral("Pokémon"));
    out.types = types;
    out.habitatText = L(QStringLiteral("pokemon.habitat.") + habitat);
    // The same species with the shiny flag flipped; the title beside it names that other variant,
    // not the one on show.
    const PokemonIdentity other{m_pokemon.speciesID, !m_pokemon.shiny};
    out.hasOther = p.owns(other);
    out.otherTitle =
        m_pokemon.shiny ? L(QStringLiteral("pokemon.normalVariant")) : QStringLiteral("✦ Shiny");

    // Where to look.
    out.hasHunt = species != nullptr;
    if (species) {
        // A species is locked while its generation is above the highest one unlocked: with 2
        // unlocked, generation 3 is locked and generation 2 is open.
        const bool locked = p.unlockedGeneration(catalog) < species->generation;
        const bool here = matches(p.terrain, *species);
        PokemonDetailHunt& hunt = out.hunt;
        for (const PokemonTerrain t : allCases<PokemonTerrain>()) {
            // The entry for all terrains is left out, so the chips name particular terrains only.
            // They follow the order of the enumeration.
            if (t != PokemonTerrain::all && matches(t, *species))
                hunt.chips.append({.title = terrainTitle(t), .symbol = terrainSymbol(t)});
        }
        const QString gen = QString::number(species->generation);
        hunt.title = L(QStringLiteral("pokemon.hunt.title"));
        hunt.locked = locked;
        hunt.pin = p.expansion.target == species->id ? text("unpin") : text("pin");
        hunt.lockedText = fill(L(QStringLiteral("pokemon.genLocked")), gen);
        // This text needs both an open generation and a suitable terrain, whereas the mismatch
        // text below depends on the terrain alone. A locked species on a suitable terrain
        // therefore gets neither, and the locked flag has to explain its absence.
        hunt.canAppear = !locked && here ? text("canAppear") : QString();
        hunt.noBonus = L(QStringLiteral("pokemon.hunt.noBonus"));
        hunt.chipsHint = text("chipsHint");
        // The rule refers to the generation before the species' own: for a species of generation 3
        // it is filled with 2.
        hunt.unlockRule =
            fill(L(QStringLiteral("pokemon.unlockRule")), QString::number(species->generation - 1));
        hunt.current = fill(L(QStringLiteral("pokemon.hunt.current")), terrainTitle(p.terrain));
        hunt.mismatch = here ? QString() : text("mismatch");
    }

    // Evolution and buddy, for an owned variant of a known species.
    const bool evolution = species && p.owns(m_pokemon);
    out.hasEvolution = evolution;
    if (evolution) {
        PokemonDetailEvolution& card = out.evolution;
        for (const PokemonSpecies* target : evolutionTargets(species->id, catalog)) {
            // The lock is tested against the target's generation, not that of the species shown.
            // With generation 1 unlocked, a generation 1 species is open, yet its generation 2
            // evolution is listed here as locked.
            const bool locked = p.unlockedGeneration(catalog) < target->generation;
            // The cost text takes the candy first and the stones second, and the stone count is
            // written as 0 when none is needed. Whether the step is possible is left to the
            // progress, separately from the lock text.
            card.targets.append(
                {.speciesID = int(target->id),
                 .name = target->name,
                 .cost = fill(L(QStringLiteral("pokemon.journey.evolveCost")),
                              QString::number(evolutionCandyCost(*target, catalog)),
                              QString::number(needsEvolutionStone(*target) ? 1 : 0)),
                 .locked = locked ? fill(L(QStringLiteral("pokemon.genLocked")),
                                         QString::number(target->generation))
                                  : QString(),
                 .canEvolve = p.canEvolve(m_pokemon, *target, catalog)});
        }
        card.title = L(QStringLiteral("pokemon.journey.evolution"));
        card.resources = fill(L(QStringLiteral("pokemon.journey.resources")),
                              QString::number(p.familyCandy(*species, catalog)),
                              QString::number(p.adventure.evolutionStones));
        card.makeBuddy = L(QStringLiteral("pokemon.journey.makeBuddy"));
        // Compares the whole identity, so a shiny buddy does not mark the normal variant of its
        // species.
        card.isBuddy = p.adventure.buddy == m_pokemon;
        card.hint = L(QStringLiteral("pokemon.journey.evolveHint"));
        card.evolve = L(QStringLiteral("pokemon.journey.evolve"));
        card.confirm = L(QStringLiteral("pokemon.journey.confirmEvolve"));
        card.cancel = L(QStringLiteral("common.cancel"));
    }

    // Metrics.
    const double height = mega ? mega->height : (species ? species->height : 0);
    const double weight = mega ? mega->weight : (species ? species->weight : 0);
    // The two catch counts cover the normal and the shiny variant in that order, whichever is on
    // show.
    out.metrics = {{.label = L(QStringLiteral("pokemon.height")), .value = heightText(height)},
                   {.label = L(QStringLiteral("pokemon.weight")), .value = weightText(weight)},
                   {.label = L(QStringLiteral("pokemon.captures")),
                    .value = QString::number(catchCount(p, m_pokemon.speciesID, false))},
                   {.label = QStringLiteral("Shiny"),
                    .value = QString::number(catchCount(p, m_pokemon.speciesID, true))}};

    // Base stats and abilities.
    static const char* const statLabels[] = {"HP", "ATK", "DEF", "SP. ATK", "SP. DEF", "SPD"};
    qint64 total = 0;
    for (qsizetype i = 0; i < stats.size(); ++i) {
        total += stats[i];
        // Labels are paired with stats by position, and there are six of them, so the test keeps
        // the index inside the array. Further entries would still count towards the total. A stat
        // of 51 gives a fraction of 0.2, and 255 gives 1.
        if (i < 6)
            out.stats.append({.label = QLatin1String(statLabels[i]),
                              .fraction = double(stats[i]) / 255.0,
                              .value = QString::number(stats[i])});
    }
    out.statsLabel = L(QStringLiteral("pokemon.baseStats")).toUpper();
    out.abilitiesLabel = L(QStringLiteral("pokemon.abilities")).toUpper();
    out.abilities = abilities.join(QStringLiteral(" · "));
    // An ability name ending in a space and an asterisk marks a hidden one. The mark stays in the
    // joined text, and the note that explains it is set only when at least one name carries it.
    const bool hidden = std::any_of(abilities.cbegin(), abilities.cend(), [](const QString& a) {
        return a.endsWith(QStringLiteral(" *"));
    });
    out.hiddenNote = hidden ? L(QStringLiteral("pokemon.hiddenAbility")) : QString();
    out.catchChance = fill(L(QStringLiteral("pokemon.catchChance")),
                           QString::number(catchChancePercent(species)));
    out.total = QStringLiteral("Σ ") + QString::number(total);

    // Mega forms.
    for (const PokemonMegaStone& stone : store.megaCatalog()) {
        if (stone.speciesID != m_pokemon.speciesID)
            continue;
        const bool collected = p.megaStones.contains(stone.id);
        const bool active = mega && mega->id == stone.id;
        // The button offers to revert when this form is the one on show, otherwise it bears the
        // form's name. It is enabled only if the shown variant is owned and the stone collected;
        // either alone is not enough.
        out.forms.append(
            {.id = stone.id,
             .name = stone.name,
             .state = collected ? L(QStringLiteral("pokemon.owned"))
                                : L(QStringLiteral("pokemon.missingStone")),
             .button = active ? L(QStringLiteral("pokemon.revertMega")) : stone.formName,
             .enabled = p.owns(m_pokemon) && collected});
    }
    out.megaLabel = L(QStringLiteral("pokemon.megaEvolution")).toUpper();

    // Evolution line.
    for (const PokemonFamilyMember& m : evolutionFamily(species, catalog)) {
        const bool ownsNormal = p.owns({m.species->id, false});
        const bool ownsAny = ownsNormal || p.owns({m.species->id, true});
        // The shiny flag means that only the shiny variant is owned: with both variants it is
        // false. An unowned member hides its name but keeps its number, and a member at depth 0
        // shows no condition.
        out.family.append({.speciesID = int(m.species->id),
                           .depth = m.depth,
                           .owned = ownsAny,
                           .shiny = ownsAny && !ownsNormal,
                           .name = ownsAny ? m.species->name : QStringLiteral("???"),
                           .condition = m.depth >= 1 ? m.species->evolutionCondition : QString(),
                           .number = speciesNumber(m.species->id)});
    }
    out.familyLabel = L(QStringLiteral("pokemon.evolutionLine")).toUpper();

    // Catch dates.
    out.hasDates = capture != nullptr;
    // Labels and dates are filled together from the one catch entry. A date can still be empty
    // here when its stored moment is invalid.
    if (capture) {
        out.firstLabel = L(QStringLiteral("pokemon.firstCaught")).toUpper();
        out.first = dateText(capture->firstCaught);
        out.latestLabel = L(QStringLiteral("pokemon.latestCaught")).toUpper();
        out.latest = dateText(capture->latestCaught);
    }
    return out;
}

} // namespace nimbrel
