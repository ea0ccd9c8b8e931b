// The store's face for the game's QML views: numbers and texts derived from the record, so
// the views hold no rule of their own.
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonBuddyRank.h"
#include "app/Pokemon/PokemonEncounterDetails.h"
#include "app/Pokemon/PokemonLog.h"
#include "app/Pokemon/PokemonStore.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include "PokemonKit/PokemonExpansion.h"

namespace nimbrel {

// Nothing is committed while the game is switched off or its storage is unhealthy. chooseTerrain()
// comes through here as well and so keeps the same rule.
void PokemonStore::selectTerrain(PokemonTerrain terrain) {
    if (!m_enabled || !m_storageHealthy)
        return;
    commit([&](PokemonProgress& p) { return p.selectTerrain(terrain, m_catalog); });
}

QString PokemonStore::peekName(int speciesID, bool shiny) const {
    return capturePeekName(species(speciesID), shiny);
}

bool PokemonStore::compactTile(bool compact, double width, double height) const {
    return PokemonTile::compactForm(compact, width, height);
}

// Collects the tile's values in one map in which every key is present: a missing Pokémon, album,
// buddy or backdrop gives 0, false or an empty string, so the view needs no test for undefined.
QVariantMap PokemonStore::tile() const {
    const PokemonProgress& p = m_progress;
    QVariantMap out;
    const std::optional<PokemonIdentity> shown = PokemonTile::shownPokemon(p);
    out.insert(QStringLiteral("hasPokemon"), shown.has_value());
    out.insert(QStringLiteral("speciesID"), shown ? int(shown->speciesID) : 0);
    out.insert(QStringLiteral("shiny"), shown && shown->shiny);
    // The test of shown must come first, because megaForm() takes the identity itself and an empty
    // optional may not be dereferenced.
    out.insert(QStringLiteral("useMega"), shown && megaForm(*shown).has_value());
    const std::optional<PokemonAlbum> tracked = p.goals.trackedAlbum;
    out.insert(QStringLiteral("title"), tracked ? albumTitle(*tracked) : QStringLiteral("Pokémon"));
    out.insert(QStringLiteral("count"), PokemonTile::countText(p, m_catalog.size()));
    out.insert(QStringLiteral("pokedexLine"), PokemonTile::pokedexLine(p, m_catalog));
    out.insert(QStringLiteral("fraction"), PokemonTile::progressFraction(p, m_catalog.size()));
    // Reads as count over size, such as "12/40" for 12 counted in an album of 40 species. The
    // namespace is spelled out because the member species(), which looks up an ID, would otherwise
    // hide the free function.
    out.insert(QStringLiteral("albumCount"),
               tracked ? QString::number(p.albumCount(*tracked)) + QLatin1Char('/') +
                             QString::number(nimbrel::species(*tracked).size())
                       : QString());
    const std::optional<PokemonIdentity> buddy = p.adventure.buddy;
    out.insert(QStringLiteral("hasBuddy"), buddy.has_value());
    out.insert(QStringLiteral("heartsIcon"),
               buddy ? PokemonBuddyRanks::icon(p.buddyRank(*buddy)) : QString());
    out.insert(QStringLiteral("hearts"), buddy ? PokemonTile::heartsText(p, *buddy) : QString());
    out.insert(QStringLiteral("waiting"), PokemonTile::waitingRewards(p));
    // The backdrop follows the reward album, not the tracked one used for the title, so either can
    // be there without the other. The pair holds the habitat first and the primary type second.
    const auto backdrop = PokemonTile::backdrop(p.goals.rewardAlbum);
    out.insert(QStringLiteral("hasBackdrop"), backdrop.has_value());
    out.insert(QStringLiteral("habitat"), backdrop ? backdrop->first : QString());
    out.insert(QStringLiteral("primaryType"), backdrop ? backdrop->second : QString());
    return out;
}

// The terrain goes out as an integer, the form in which chooseTerrain() takes it back.
QVariantList PokemonStore::terrainItems() const {
    QVariantList out;
    for (const TerrainMenuItem& item : terrainMenu(m_progress, m_catalog)) {
        out.append(QVariantMap{
            {QStringLiteral("terrain"), int(item.terrain)},
            {QStringLiteral("text"), item.text},
            {QStringLiteral("symbol"), item.symbol},
            {QStringLiteral("enabled"), item.enabled},
            {QStringLiteral("current"), item.current},
        });
    }
    return out;
}

QString PokemonStore::terrainTitleNow() const {
    return terrainTitle(m_progress.terrain);
}

QString PokemonStore::terrainSymbolNow() const {
    return terrainSymbol(m_progress.terrain);
}

QString PokemonStore::terrainHelp() const {
    return terrainMenuHelp();
}

// Compares with the known terrains and does not cast, so a number that matches none of them
// changes nothing.
void PokemonStore::chooseTerrain(int terrain) {
    for (PokemonTerrain t : allCases<PokemonTerrain>()) {
        if (int(t) == terrain) {
            selectTerrain(t);
            return;
        }
    }
}

// Without an encounter the map has the single key exists, so a view must test it before reading
// the rest.
QVariantMap PokemonStore::encounterInfo() const {
    if (!m_encounter)
        return {{QStringLiteral("exists"), false}};
    const PokemonEncounter& e = *m_encounter;
    // The catalogue may lack the species. The encounter is still described, with known set to
    // false and the tint of a common one.
    const PokemonSpecies* s = species(e.pokemon.speciesID);
    const PokemonRarity rarity = s ? s->rarity(e.pokemon.shiny) : PokemonRarity::common;
    return {
        {QStringLiteral("exists"), true},
        {QStringLiteral("id"), e.id.toString()},
        {QStringLiteral("speciesID"), int(e.pokemon.speciesID)},
        {QStringLiteral("shiny"), e.pokemon.shiny},
        {QStringLiteral("stone"), e.stoneID.has_value()},
        {QStringLiteral("stoneID"), e.stoneID.value_or(QString())},
        {QStringLiteral("known"), s != nullptr},
        {QStringLiteral("ball"), int(e.ball)},
        {QStringLiteral("phase"), int(e.phase)},
        {QStringLiteral("tint"), rarityTint(rarity)},
        {QStringLiteral("glow"),
         [&] {
             // The glow is the tint at 45% opacity. setAlphaF() changes the colour in place and
             // returns nothing, hence the copy inside a lambda that can stand in the initializer
             // list.
             QColor c = rarityTint(rarity);
             c.setAlphaF(0.45f);
             return c;
         }()},
        {QStringLiteral("stoneColor"),
         QColor::fromHsv(megaStoneHue(e.stoneID.value_or(QString())), 166, 235)},
        {QStringLiteral("hint"),
         L(e.stoneID ? QStringLiteral("pokemon.collectStone") : QStringLiteral("pokemon.catch"))},
    };
}

// An empty optional means that no ball was named, which leaves the choice to throwBall().
void PokemonStore::throwDefault() {
    throwBall(std::nullopt);
}

// The qualified name picks the free function; unqualified, it would find this method, which takes
// no argument. ballMenu() below does the same.
QVariantMap PokemonStore::encounterDetails() const {
    return toVariant(nimbrel::encounterDetails(*this));
}

QVariantMap PokemonStore::ballMenu() const {
    return toVariant(nimbrel::ballMenu(*this));
}

// A number that matches no ball throws nothing; it does not fall back to the default throw.
void PokemonStore::throwWith(int ball) {
    for (PokemonBall b : allCases<PokemonBall>()) {
        if (int(b) == ball) {
            throwBall(b);
            return;
        }
    }
}

// A negative number, such as -1, clears the berry. It is handled before the search because a
// number that matches no berry leaves the present choice as it is.
void PokemonStore::chooseBerry(int berry) {
    if (berry < 0) {
        selectBerry(std::nullopt);
        return;
    }
    for (PokemonBerry b : allCases<PokemonBerry>()) {
        if (int(b) == berry) {
            selectBerry(b);
            return;
        }
    }
}

double PokemonStore::buttonOpacity(bool enabled, bool pressed) const {
    return smallButtonOpacity(enabled, pressed);
}

} // namespace nimbrel
