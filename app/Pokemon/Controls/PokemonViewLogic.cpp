/*
 * Turns the progress record and the catalogue into the texts, symbols, fractions and colours of
 * the small views. The functions change none of their arguments and keep nothing between calls, so
 * the same input gives the same answer as long as the interface language stays put. Localized
 * texts are looked up through L at each call, so a caller has to ask again after a language
 * change. The enum switches have no default branch; the return after each one covers values that
 * no case lists.
 */
#include "app/Pokemon/Controls/PokemonViewLogic.h"

#include "app/Localization/L10n.h"

#include "PokemonKit/PokemonExpansion.h"
#include "PokemonKit/PokemonGoalRules.h"

namespace nimbrel {

QString terrainTitle(PokemonTerrain terrain) {
    switch (terrain) {
    case PokemonTerrain::all:
        return L(QStringLiteral("pokemonViews.terrain.all"));
    case PokemonTerrain::water:
        return L(QStringLiteral("pokemonViews.terrain.water"));
    case PokemonTerrain::forest:
        return L(QStringLiteral("pokemonViews.terrain.forest"));
    case PokemonTerrain::mountain:
        return L(QStringLiteral("pokemonViews.terrain.mountain"));
    case PokemonTerrain::cave:
        return L(QStringLiteral("pokemonViews.terrain.cave"));
    case PokemonTerrain::meadow:
        return L(QStringLiteral("pokemonViews.terrain.meadow"));
    case PokemonTerrain::volcano:
        return L(QStringLiteral("pokemonViews.terrain.volcano"));
    }
    return {};
}

QString terrainSymbol(PokemonTerrain terrain) {
    switch (terrain) {
    case PokemonTerrain::all:
        return QStringLiteral("globe.asia.australia.fill");
    case PokemonTerrain::water:
        return QStringLiteral("water.waves");
    case PokemonTerrain::forest:
        return QStringLiteral("tree.fill");
    case PokemonTerrain::mountain:
        return QStringLiteral("mountain.2.fill");
    case PokemonTerrain::cave:
        return QStringLiteral("moon.stars.fill");
    case PokemonTerrain::meadow:
        return QStringLiteral("leaf.fill");
    case PokemonTerrain::volcano:
        return QStringLiteral("flame.fill");
    }
    return {};
}

QString terrainMenuHelp() {
    return L(QStringLiteral("pokemonViews.terrainHelp"));
}

// Sizes the encounter pool of each terrain, not just the chosen one, against the same record and
// catalogue. A terrain with an empty pool stays in the list but is disabled. The tick is decided
// separately, so the chosen terrain can be ticked and disabled at once.
QList<TerrainMenuItem> terrainMenu(const PokemonProgress& progress, const PokemonCatalog& catalog) {
    QList<TerrainMenuItem> items;
    for (PokemonTerrain terrain : allCases<PokemonTerrain>()) {
        const qsizetype n = progress.encounterPool(catalog, terrain).size();
        const bool current = terrain == progress.terrain;
        items.append({terrain,
                      (current ? QStringLiteral("✓ ") : QString()) + terrainTitle(terrain) +
                          QStringLiteral(" · ") + QString::number(n),
                      terrainSymbol(terrain), n > 0, current});
    }
    return items;
}

QString albumTitle(PokemonAlbum album) {
    switch (album) {
    case PokemonAlbum::starters:
        return L(QStringLiteral("pokemonViews.album.starters"));
    case PokemonAlbum::eevee:
        return L(QStringLiteral("pokemonViews.album.eevee"));
    case PokemonAlbum::forest:
        return L(QStringLiteral("pokemonViews.album.forest"));
    case PokemonAlbum::ocean:
        return L(QStringLiteral("pokemonViews.album.ocean"));
    case PokemonAlbum::mountain:
        return L(QStringLiteral("pokemonViews.album.mountain"));
    case PokemonAlbum::volcano:
        return L(QStringLiteral("pokemonViews.album.volcano"));
    case PokemonAlbum::cave:
        return L(QStringLiteral("pokemonViews.album.cave"));
    case PokemonAlbum::meadow:
        return L(QStringLiteral("pokemonViews.album.meadow"));
    }
    return {};
}

QString albumRewardTitle(PokemonAlbum album) {
    switch (album) {
    case PokemonAlbum::starters:
        return L(QStringLiteral("pokemonViews.albumReward.starters"));
    case PokemonAlbum::eevee:
        return L(QStringLiteral("pokemonViews.albumReward.eevee"));
    case PokemonAlbum::forest:
        return L(QStringLiteral("pokemonViews.albumReward.forest"));
    case PokemonAlbum::ocean:
    case PokemonAlbum::mountain:
    case PokemonAlbum::volcano:
    case PokemonAlbum::cave:
    case PokemonAlbum::meadow:
        // The terrain albums all unlock the island scene with the same bundle of items.
        return L(QStringLiteral("pokemonViews.albumReward.terrain"));
    }
    return {};
}

PokemonTerrain albumRewardPreviewTerrain(PokemonAlbum album) {
    switch (album) {
    case PokemonAlbum::starters:
    case PokemonAlbum::ocean:
        return PokemonTerrain::water;
    case PokemonAlbum::eevee:
    case PokemonAlbum::meadow:
        return PokemonTerrain::meadow;
    // The forest album's reward is the cave background, so it previews the cave.
    case PokemonAlbum::forest:
    case PokemonAlbum::cave:
        return PokemonTerrain::cave;
    case PokemonAlbum::mountain:
        return PokemonTerrain::mountain;
    case PokemonAlbum::volcano:
        return PokemonTerrain::volcano;
    }
    // Reached only by a value outside the cases above; water keeps the promise that the preview is
    // neither `all` nor `forest`.
    return PokemonTerrain::water;
}

QString capturePeekName(const PokemonSpecies* species, bool shiny) {
    QString name = species ? species->name : QStringLiteral("Pokémon");
    if (shiny)
        name += QStringLiteral(" ✦ Shiny");
    return name;
}

std::optional<PokemonIdentity> PokemonTile::shownPokemon(const PokemonProgress& progress) {
    if (progress.adventure.buddy)
        return progress.adventure.buddy;
    // This check has to come before first(), which must not be called on an empty list.
    if (progress.caught.isEmpty())
        return std::nullopt;
    // Points into the record instead of copying each candidate. The strict comparison below
    // replaces the choice only for a later date, which is what lets the earlier record win a tie.
    const PokemonCatch* kept = &progress.caught.first();
    for (const PokemonCatch& c : progress.caught) {
        if (c.latestCaught > kept->latestCaught)
            kept = &c;
    }
    return kept->pokemon;
}

// One short side is enough: 179 × 200 is compact, while exactly 180 × 110 still gets the full
// form.
bool PokemonTile::compactForm(bool compact, double width, double height) {
    return compact || height < 110 || width < 180;
}

// A tracked album takes over from the catalogue altogether: with 3 of 8 album species the result
// is 0.375, however full the Pokédex is. Both branches convert to double before dividing, since
// whole-number division would drop the fraction. An album without species yields 0, and an empty
// catalogue divides by 1 instead of 0.
double PokemonTile::progressFraction(const PokemonProgress& progress, qsizetype catalogSize) {
    if (const auto album = progress.goals.trackedAlbum) {
        const qsizetype total = species(*album).size();
        return total > 0 ? double(progress.albumCount(*album)) / double(total) : 0.0;
    }
    return double(progress.uniqueSpeciesCount()) / double(std::max<qsizetype>(1, catalogSize));
}

// An album counts when it is full and `expansion.albums` does not hold it yet, so 7 of 8 species
// add nothing and claiming a reward lowers the number by one.
int PokemonTile::waitingRewards(const PokemonProgress& progress) {
    int waiting = 0;
    for (PokemonAlbum album : allCases<PokemonAlbum>()) {
        if (!progress.expansion.albums.contains(album) &&
            progress.albumCount(album) == species(album).size())
            ++waiting;
    }
    return waiting;
}

QString PokemonTile::countText(const PokemonProgress& progress, qsizetype catalogSize) {
    return QString::number(progress.uniqueSpeciesCount()) + QLatin1Char('/') +
           QString::number(catalogSize);
}

QString PokemonTile::pokedexLine(const PokemonProgress& progress, const PokemonCatalog& catalog) {
    return QStringLiteral("Pokédex ") + countText(progress, catalog.size()) +
           QStringLiteral(" · Gen ") + QString::number(progress.unlockedGeneration(catalog));
}

// The raw value of the next rank serves as the number of hearts to reach, so renumbering the ranks
// would change this text. With 12 hearts and a next rank of raw value 30 it reads "12/30"; when no
// rank follows, the count stands alone.
QString PokemonTile::heartsText(const PokemonProgress& progress, const PokemonIdentity& buddy) {
    const QString hearts = QString::number(progress.buddyHearts(buddy));
    const std::optional<PokemonBuddyRank> following = next(progress.buddyRank(buddy));
    return following ? hearts + QLatin1Char('/') + QString::number(rawValue(*following)) : hearts;
}

std::optional<std::pair<QString, QString>>
PokemonTile::backdrop(std::optional<PokemonAlbum> rewardAlbum) {
    if (!rewardAlbum)
        return std::nullopt;
    switch (*rewardAlbum) {
    case PokemonAlbum::starters:
    case PokemonAlbum::eevee:
    case PokemonAlbum::meadow:
        return std::pair{QStringLiteral("grassland"), QStringLiteral("normal")};
    case PokemonAlbum::forest:
        return std::pair{QStringLiteral("forest"), QStringLiteral("grass")};
    case PokemonAlbum::ocean:
        return std::pair{QStringLiteral("sea"), QStringLiteral("water")};
    // Mountain and volcano share a habitat picture and differ only in the type beside it, so both
    // halves of the pair are needed to tell them apart.
    case PokemonAlbum::mountain:
        return std::pair{QStringLiteral("mountain"), QStringLiteral("rock")};
    case PokemonAlbum::volcano:
        return std::pair{QStringLiteral("mountain"), QStringLiteral("fire")};
    case PokemonAlbum::cave:
        return std::pair{QStringLiteral("cave"), QStringLiteral("ghost")};
    }
    return std::nullopt;
}

QColor rarityTint(PokemonRarity rarity) {
    auto rgb = [](double r, double g, double b) {
        return QColor::fromRgbF(float(r), float(g), float(b));
    };
    switch (rarity) {
    case PokemonRarity::common:
        return rgb(0.38, 0.82, 0.59);
    case PokemonRarity::rare:
        return rgb(0.35, 0.66, 1.0);
    case PokemonRarity::epic:
        return rgb(0.72, 0.51, 1.0);
    case PokemonRarity::legendary:
        return rgb(1.0, 0.79, 0.36);
    case PokemonRarity::shiny:
        return rgb(1.0, 0.57, 0.82);
    }
    // Repeats the common tint, so an unlisted value still gets a valid colour; change both
    // together.
    return rgb(0.38, 0.82, 0.59);
}

// Taking the remainder at each step gives the same result as one remainder at the end and keeps
// the sum small, so a long id cannot overflow the int. The cast matters where char is signed:
// bytes above 127 would otherwise count as negative. "abc" gives 97 + 98 + 99 = 294, "abcd" gives
// 394 - 360 = 34, and an empty id gives 0.
int megaStoneHue(const QString& seed) {
    int s = 0;
    for (char c : seed.toUtf8())
        s = (s + static_cast<unsigned char>(c)) % 360;
    return s;
}

double smallButtonOpacity(bool enabled, bool pressed) {
    if (!enabled)
        return 0.3;
    return pressed ? 0.6 : 1.0;
}

} // namespace nimbrel
