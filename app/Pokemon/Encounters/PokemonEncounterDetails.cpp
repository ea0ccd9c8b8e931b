/*
 * Turns the store's encounter and progress record into plain values for display:
 * encounterDetails() for the information panel, ballMenu() for the right-click menu, and two short
 * texts for hovering and assistive technology. Both builders take their rows from ballChoices(),
 * so a ball has the same name, stock and chance in either place. Nothing is kept between calls,
 * and without an encounter each of the four returns its empty value.
 */
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <cmath>

namespace nimbrel {

namespace {
const QString kDot = QStringLiteral(" · ");

// Each type is a key suffix, looked up on its own and then joined; a single type gets no dot, and
// a species without types gives an empty string.
QString typesText(const PokemonSpecies& species) {
    QStringList names;
    for (const QString& type : species.types)
        names.append(L(QStringLiteral("pokemon.type.") + type));
    return names.join(kDot);
}

// `species` may be null for an encounter whose species is unknown: the rows are still built, with
// a chance of 0%.
QList<PokemonBallChoice> ballChoices(const PokemonStore& store, const PokemonSpecies* species,
                                     bool waiting) {
    const PokemonProgress& p = store.progress();
    QList<PokemonBallChoice> out;
    for (PokemonBall ball : allCases<PokemonBall>()) {
        PokemonBallChoice c;
        c.ball = ball;
        c.name = name(ball);
        const double chance = species ? store.catchChance(ball, *species) : 0;
        // lround() takes halves away from zero: a chance of 0.125 shows as 13, and one of 0.004 as
        // 0 although it is not impossible.
        c.percent = int(std::lround(chance * 100));
        const QString quantity = QString::number(p.quantity(ball));
        // The regular ball shows ∞ whatever quantity the record holds for it.
        c.panelStock =
            ball == PokemonBall::poke ? QStringLiteral("∞") : QStringLiteral("×") + quantity;
        const QString percent = QString::number(c.percent) + QLatin1Char('%');
        c.menuTitle = c.name + kDot + (ball == PokemonBall::poke ? QStringLiteral("∞") : quantity) +
                      kDot + percent;
        // Opacity follows `usable`, not `enabled`: during a throw a stocked ball stops being
        // clickable but keeps full opacity, and only a ball that cannot be used drops to 0.35.
        c.usable = p.canUse(ball);
        c.enabled = c.usable && waiting;
        c.opacity = c.usable ? 1 : 0.35;
        c.accessibleName =
            c.name + QStringLiteral(", ") + L(QStringLiteral("pokemon.catchChance"), {c.percent});
        out.append(c);
    }
    return out;
}
} // namespace

// Anything other than razz reads as Pinap, so a further berry needs its own branch here and in
// berryHint().
QString berryName(PokemonBerry berry) {
    return berry == PokemonBerry::razz ? QStringLiteral("Razz") : QStringLiteral("Pinap");
}

QString berryHint(PokemonBerry berry) {
    return L(berry == PokemonBerry::razz ? QStringLiteral("pokemonViews.berry.razzHint")
                                         : QStringLiteral("pokemonViews.berry.pinapHint"));
}

QString rarityTitle(PokemonRarity rarity) {
    // The starting value covers a number outside the listed cases, which would otherwise leave the
    // key without an ending.
    const char* name = "common";
    switch (rarity) {
    case PokemonRarity::common:
        name = "common";
        break;
    case PokemonRarity::rare:
        name = "rare";
        break;
    case PokemonRarity::epic:
        name = "epic";
        break;
    case PokemonRarity::legendary:
        name = "legendary";
        break;
    case PokemonRarity::shiny:
        name = "shiny";
        break;
    }
    return L(QStringLiteral("pokemon.rarity.") + QLatin1String(name));
}

QColor biomeColor(PokemonBiome biome) {
    switch (biome) {
    case PokemonBiome::forest:
        return QColor(0, 199, 190); // mint
    case PokemonBiome::coast:
        return QColor(50, 173, 230); // cyan
    case PokemonBiome::mountain:
        return QColor(255, 149, 0); // orange
    case PokemonBiome::cave:
        return QColor(175, 82, 222); // purple
    }
    // Reached only by a value outside the enum's cases; it gets the forest's colour.
    return QColor(0, 199, 190);
}

PokemonEncounterDetails encounterDetails(const PokemonStore& store) {
    PokemonEncounterDetails d;
    const std::optional<PokemonEncounter>& e = store.encounter();
    // The default value has `shown` false, which is how the panel learns there is nothing to show.
    if (!e)
        return d;
    const PokemonSpecies* species = store.species(e->pokemon.speciesID);
    // An unknown species hides the whole panel, whereas ballMenu() still offers its balls and only
    // leaves the header empty.
    if (!species)
        return d;
    const PokemonProgress& p = store.progress();
    const PokemonRarity rarity = species->rarity(e->pokemon.shiny);
    d.shown = true;
    d.stone = e->stoneID.has_value();
    d.waiting = e->phase == PokemonEncounter::Phase::waiting;
    d.name = species->name;
    d.types = typesText(*species);
    d.rarityTitle = rarityTitle(rarity);
    d.tint = rarityTint(rarity);
    d.legendaryLine = e->pokemon.shiny && species->legendary;
    d.legendaryText = L(QStringLiteral("pokemon.rarity.legendary"));
    d.terrainTitle = terrainTitle(p.terrain);
    d.terrainSymbol = terrainSymbol(p.terrain);
    d.biomeColor = biomeColor(p.adventure.biome);
    d.chooseThrow = L(QStringLiteral("pokemon.chooseThrow"));
    d.balls = ballChoices(store, species, d.waiting);
    // The berry rows are filled in for a stone as well; this flag alone tells the view to leave
    // them out.
    d.showBerries = !d.stone;
    // The row for no berry comes first and keeps `berry` unset, so its number is -1. It needs no
    // stock, only a waiting encounter.
    PokemonBerryChoice none;
    none.title = L(QStringLiteral("pokemonViews.berry.none"));
    none.prominent = !e->berry.has_value();
    none.enabled = d.waiting;
    d.berries.append(none);
    for (PokemonBerry berry : allCases<PokemonBerry>()) {
        PokemonBerryChoice c;
        c.berry = berry;
        const qint64 count = p.berryCount(berry);
        c.title = berryName(berry) + QStringLiteral(" ×") + QString::number(count);
        // An empty optional equals no berry, so with nothing chosen only the first row is
        // prominent.
        c.prominent = e->berry == berry;
        c.enabled = d.waiting && count > 0;
        c.hint = berryHint(berry);
        d.berries.append(c);
    }
    d.berryHint =
        e->berry ? berryHint(*e->berry) : L(QStringLiteral("pokemonViews.berry.optional"));
    d.masterHint = species->legendary;
    d.masterText = L(QStringLiteral("pokemon.masterLegendary"));
    d.hoverText = encounterHoverText(store);
    return d;
}

PokemonBallMenu ballMenu(const PokemonStore& store) {
    PokemonBallMenu menu;
    const std::optional<PokemonEncounter>& e = store.encounter();
    // A stone has no ball menu even while it waits; the returned menu keeps `empty` true.
    if (!e || e->phase != PokemonEncounter::Phase::waiting || e->stoneID)
        return menu;
    menu.empty = false;
    const PokemonSpecies* species = store.species(e->pokemon.speciesID);
    if (species)
        menu.header = species->name + kDot + rarityTitle(species->rarity(e->pokemon.shiny));
    menu.title = L(QStringLiteral("pokemon.chooseThrow"));
    // Passing true is correct because the check above has already returned for every phase but
    // waiting.
    menu.balls = ballChoices(store, species, true);
    // The menu offers what may be thrown: a ball without stock stays greyed out.
    for (PokemonBallChoice& c : menu.balls)
        c.enabled = c.usable;
    return menu;
}

// Only the stone decides the wording, not the phase, so the name stays the same during a throw.
QString encounterAccessibleName(const PokemonStore& store) {
    const std::optional<PokemonEncounter>& e = store.encounter();
    if (!e)
        return {};
    return L(e->stoneID ? QStringLiteral("pokemon.collectStone") : QStringLiteral("pokemon.catch"));
}

QString encounterHoverText(const PokemonStore& store) {
    const std::optional<PokemonEncounter>& e = store.encounter();
    if (!e)
        return {};
    return L(e->stoneID ? QStringLiteral("pokemon.collectStone")
                        : QStringLiteral("pokemon.hoverCatch"));
}

} // namespace nimbrel
