// What each section of the species detail sheet shows, derived afresh from the store: the
// header, summary, where-to-look card, evolution actions, metrics, base stats, abilities,
// mega forms, the evolution line and the catch dates.
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonDetailLogic.h"
#include "app/Pokemon/PokemonDetailModel.h"
#include "app/Pokemon/PokemonStore.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include "PokemonKit/PokemonEvolutionRules.h"
#include "PokemonKit/PokemonTerrain.h"

#include <QLocale>

#include <algorithm>

namespace nimbrel {

namespace {
// Puts `a` in place of each "{0}" and `b` in place of each "{1}". The test is for a null string,
// not an empty one: leaving `b` out keeps "{1}" in the text, while passing an empty but non-null
// string removes it.
QString fill(QString text, const QString& a, const QString& b = {}) {
    text.replace(QStringLiteral("{0}"), a);
    if (!b.isNull())
        text.replace(QStringLiteral("{1}"), b);
    return text;
}
// The moment is converted to local time before its day is taken, so a catch late in the evening
// UTC can show the next day's date further east. An invalid date gives an empty text.
QString dateText(PokemonDate date) {
    const QDateTime moment = date.toDateTime();
    return moment.isValid() ? QLocale().toString(moment.toLocalTime().date(), QLocale::ShortFormat)
                            : QString();
}
// Takes the variant's count from its entry in the catch list; a variant without an entry counts as
// 0.
qint64 catchCount(const PokemonProgress& p, qint64 speciesID, bool shiny) {
    for (const PokemonCatch& c : p.caught) {
        if (c.pokemon == PokemonIdentity{speciesID, shiny})
            return c.count;
    }
    return 0;
}
} // namespace

// Collects everything the sheet shows into one map, rebuilt on each call, so no part can lag
// behind the save. Without a store the map is empty. The "hunt", "evolution" and date entries
// exist only when "hasHunt", "hasEvolution" or "hasDates" is true, so a reader must check the flag
// first. The other keys are present whenever there is a store.
QVariantMap PokemonDetailModel::view() const {
    QVariantMap out;
    if (!m_store)
        return out;
    auto text = [](const char* key) {
        return L(QStringLiteral("pokemonViews.detail.") + QLatin1String(key));
    };
    const PokemonStore& store = *m_store;
    const PokemonProgress& p = store.progress();
    const PokemonCatalog& catalog = store.catalog();
    // Null when the catalogue does not know the id. Code below either tests it or passes it on to
    // a helper, and new uses must do the same.
    const PokemonSpecies* species = store.species(m_pokemon.speciesID);
    // When set, the mega form takes the place of the species for name, types, stats, abilities,
    // height and weight. Habitat, generation and evolution still come from the species.
    const std::optional<PokemonMegaStone> mega = store.megaForm(m_pokemon);
    const PokemonRarity rarity = detailRarity(species, m_pokemon.shiny);
    const qint64 owned = p.ownedCount(m_pokemon);
    // Points into the progress record and is used only within this call, which changes nothing
    // there. It stays null when this exact variant has no catch entry; the other variant's entry
    // does not count.
    const PokemonCatch* capture = nullptr;
    for (const PokemonCatch& c : p.caught) {
        if (c.pokemon == m_pokemon) {
            capture = &c;
            break;
        }
    }
    // The order is mega form, then species, then an empty list. The code below therefore has to
    // cope with no types, stats or abilities.
    const QStringList types = mega ? mega->types : (species ? species->types : QStringList());
    const QList<qint64> stats = mega ? mega->stats : (species ? species->stats : QList<qint64>());
    const QStringList abilities =
        mega ? mega->abilities : (species ? species->abilities : QStringList());

    // Header.
    out.insert(QStringLiteral("back"), L(QStringLiteral("pokemon.back")));
    out.insert(QStringLiteral("showGiveShare"), owned >= 1);
    // With exactly one owned, the give and share actions are shown but giving is disabled; it
    // takes a second one to enable it.
    out.insert(QStringLiteral("giveEnabled"), owned >= 2);
    out.insert(QStringLiteral("give"), text("give"));
    out.insert(QStringLiteral("giveHelp"), text("giveHelp"));
    out.insert(QStringLiteral("share"), text("share"));
    out.insert(QStringLiteral("numberLine"), numberLine(m_pokemon.speciesID, species));

    // Summary.
    const QString habitat = species ? species->habitat : QStringLiteral("grassland");
    out.insert(QStringLiteral("habitat"), habitat);
    out.insert(QStringLiteral("primaryType"),
               types.isEmpty() ? QStringLiteral("normal") : types.first());
    // The number, title and tint all come from the same rarity, which already takes the shiny
    // variant into account.
    out.insert(QStringLiteral("rarity"), int(rarity));
    out.insert(QStringLiteral("rarityTitle"),
               L(QStringLiteral("pokemon.rarity.") + rawValue(rarity)));
    out.insert(QStringLiteral("rarityTint"), rarityTint(rarity));
    out.insert(QStringLiteral("captured"), capture != nullptr);
    out.insert(QStringLiteral("name"),
               mega ? mega->formName : (species ? species->name : QStringLiteral("Pokémon")));
    out.insert(QStringLiteral("types"), types);
    out.insert(QStringLiteral("habitatText"), L(QStringLiteral("pokemon.habitat.") + habitat));
    // The same species with the shiny flag flipped. The title names the variant the sheet would
    // switch to: a shiny Pokémon offers the normal one and the other way round.
    const PokemonIdentity other{m_pokemon.speciesID, !m_pokemon.shiny};
    out.insert(QStringLiteral("hasOther"), p.owns(other));
    out.insert(QStringLiteral("otherTitle"), m_pokemon.shiny
                                                 ? L(QStringLiteral("pokemon.normalVariant"))
                                                 : QStringLiteral("✦ Shiny"));

    // Where to look.
    out.insert(QStringLiteral("hasHunt"), species != nullptr);
    if (species) {
        // With generation 2 unlocked, a species of generation 3 is locked, and the unlock rule
        // below names generation 3 - 1 = 2 as the one to work on.
        const bool locked = p.unlockedGeneration(catalog) < species->generation;
        // Depends on the chosen terrain alone, not on the lock. "canAppear" needs both conditions,
        // while "mismatch" is filled for a locked species too if the terrain is wrong.
        const bool here = matches(p.terrain, *species);
        QVariantList chips;
        for (const PokemonTerrain t : allCases<PokemonTerrain>()) {
            // The `all` choice is no particular place, so it gets no chip. A species that suits
            // none of the others ends up with an empty list.
            if (t != PokemonTerrain::all && matches(t, *species))
                chips.append(QVariantMap{{QStringLiteral("title"), terrainTitle(t)},
                                         {QStringLiteral("symbol"), terrainSymbol(t)}});
        }
        const QString gen = QString::number(species->generation);
        // Texts for every state are supplied together, along with the flags; an empty "canAppear"
        // or "mismatch" means that line does not apply. The pin text offers to unpin when this
        // species is already the target.
        out.insert(
            QStringLiteral("hunt"),
            QVariantMap{
                {QStringLiteral("title"), L(QStringLiteral("pokemon.hunt.title"))},
                {QStringLiteral("locked"), locked},
                {QStringLiteral("pin"),
                 p.expansion.target == species->id ? text("unpin") : text("pin")},
                {QStringLiteral("lockedText"), fill(L(QStringLiteral("pokemon.genLocked")), gen)},
                {QStringLiteral("canAppear"), !locked && here ? text("canAppear") : QString()},
                {QStringLiteral("chips"), chips},
                {QStringLiteral("noBonus"), L(QStringLiteral("pokemon.hunt.noBonus"))},
                {QStringLiteral("chipsHint"), text("chipsHint")},
                {QStringLiteral("unlockRule"), fill(L(QStringLiteral("pokemon.unlockRule")),
                                                    QString::number(species->generation - 1))},
                {QStringLiteral("current"),
                 fill(L(QStringLiteral("pokemon.hunt.current")), terrainTitle(p.terrain))},
                {QStringLiteral("mismatch"), here ? QString() : text("mismatch")}});
    }

    // Evolution and buddy, for an owned variant of a known species.
    const bool evolution = species && p.owns(m_pokemon);
    // Ownership is asked for this very variant. Owning the normal form alone does not open the
    // card on the shiny one's sheet.
    out.insert(QStringLiteral("hasEvolution"), evolution);
    if (evolution) {
        QVariantList rows;
        // A species that branches gives one row per target. One with no further stage gives no
        // rows, yet the card remains for its resources and the buddy button.
        for (const PokemonSpecies* target : evolutionTargets(species->id, catalog)) {
            // The lock follows the target's generation, not this species'. An owned generation 1
            // Pokémon can thus list a generation 2 target that is still locked; the row stays and
            // says why.
            const bool locked = p.unlockedGeneration(catalog) < target->generation;
            // In the cost text "{0}" is the candy and "{1}" the number of stones, 1 or 0. Whether
            // the player can pay is left to `canEvolve`, so the displayed cost and the enabled
            // state come from separate rules.
            rows.append(QVariantMap{
                {QStringLiteral("speciesID"), int(target->id)},
                {QStringLiteral("name"), target->name},
                {QStringLiteral("cost"),
                 fill(L(QStringLiteral("pokemon.journey.evolveCost")),
                      QString::number(evolutionCandyCost(*target, catalog)),
                      QString::number(needsEvolutionStone(*target) ? 1 : 0))},
                {QStringLiteral("locked"), locked ? fill(L(QStringLiteral("pokemon.genLocked")),
                                                         QString::number(target->generation))
                                                  : QString()},
                {QStringLiteral("canEvolve"), p.canEvolve(m_pokemon, *target, catalog)}});
        }
        // Candy is counted for the whole family, while the stones are one stock for the player.
        // "isBuddy" compares the full identity, so the shiny and the normal variant are different
        // buddies.
        out.insert(
            QStringLiteral("evolution"),
            QVariantMap{
                {QStringLiteral("title"), L(QStringLiteral("pokemon.journey.evolution"))},
                {QStringLiteral("resources"),
                 fill(L(QStringLiteral("pokemon.journey.resources")),
                      QString::number(p.familyCandy(*species, catalog)),
                      QString::number(p.adventure.evolutionStones))},
                {QStringLiteral("makeBuddy"), L(QStringLiteral("pokemon.journey.makeBuddy"))},
                {QStringLiteral("isBuddy"), p.adventure.buddy == m_pokemon},
                {QStringLiteral("hint"), L(QStringLiteral("pokemon.journey.evolveHint"))},
                {QStringLiteral("evolve"), L(QStringLiteral("pokemon.journey.evolve"))},
                {QStringLiteral("confirm"), L(QStringLiteral("pokemon.journey.confirmEvolve"))},
                {QStringLiteral("cancel"), L(QStringLiteral("common.cancel"))},
                {QStringLiteral("targets"), rows}});
    }

    // Metrics.
    const double height = mega ? mega->height : (species ? species->height : 0);
    // With neither a mega form nor a species, height and weight are 0 and still go through the
    // same formatting.
    const double weight = mega ? mega->weight : (species ? species->weight : 0);
    // Both catch counts are listed on either variant's sheet, so switching between normal and
    // shiny leaves those two rows unchanged.
    out.insert(
        QStringLiteral("metrics"),
        QVariantList{QVariantMap{{QStringLiteral("label"), L(QStringLiteral("pokemon.height"))},
                                 {QStringLiteral("value"), heightText(height)}},
                     QVariantMap{{QStringLiteral("label"), L(QStringLiteral("pokemon.weight"))},
                                 {QStringLiteral("value"), weightText(weight)}},
                     QVariantMap{{QStringLiteral("label"), L(QStringLiteral("pokemon.captures"))},
                                 {QStringLiteral("value"),
                                  QString::number(catchCount(p, m_pokemon.speciesID, false))}},
                     QVariantMap{{QStringLiteral("label"), QStringLiteral("Shiny")},
                                 {QStringLiteral("value"),
                                  QString::number(catchCount(p, m_pokemon.speciesID, true))}}});

    // Base stats and abilities.
    static const char* const statLabels[] = {"HP", "ATK", "DEF", "SP. ATK", "SP. DEF", "SPD"};
    // Rows stop at six because there are six labels, but the total adds every value in the list.
    // Bars are measured against 255: a stat of 51 fills 0.2 of its bar.
    QVariantList statRows;
    qint64 total = 0;
    for (qsizetype i = 0; i < stats.size(); ++i) {
        total += stats[i];
        if (i < 6)
            statRows.append(QVariantMap{{QStringLiteral("label"), QLatin1String(statLabels[i])},
                                        {QStringLiteral("fraction"), double(stats[i]) / 255.0},
                                        {QStringLiteral("value"), QString::number(stats[i])}});
    }
    out.insert(QStringLiteral("statsLabel"), L(QStringLiteral("pokemon.baseStats")).toUpper());
    out.insert(QStringLiteral("stats"), statRows);
    out.insert(QStringLiteral("abilitiesLabel"), L(QStringLiteral("pokemon.abilities")).toUpper());
    out.insert(QStringLiteral("abilities"), abilities.join(QStringLiteral(" · ")));
    // A name ending in " *" marks a hidden ability. The mark stays in the joined text above, and
    // the note explaining it appears only if at least one name carries it.
    const bool hidden = std::any_of(abilities.cbegin(), abilities.cend(), [](const QString& a) {
        return a.endsWith(QStringLiteral(" *"));
    });
    out.insert(QStringLiteral("hiddenNote"),
               hidden ? L(QStringLiteral("pokemon.hiddenAbility")) : QString());
    // Worked out from the species alone, so an active mega form or the shiny flag does not alter
    // the figure.
    out.insert(QStringLiteral("catchChance"), fill(L(QStringLiteral("pokemon.catchChance")),
                                                   QString::number(catchChancePercent(species))));
    // Without any stats this reads "Σ 0" beside an empty list of rows.
    out.insert(QStringLiteral("total"), QStringLiteral("Σ ") + QString::number(total));

    // Mega forms.
    QVariantList forms;
    // The whole mega catalogue is searched by species id, since a species can have more than one
    // stone. Each match gets its own entry, collected or not.
    for (const PokemonMegaStone& stone : store.megaCatalog()) {
        if (stone.speciesID != m_pokemon.speciesID)
            continue;
        const bool collected = p.megaStones.contains(stone.id);
        // Only the form now in use offers to revert; the other buttons carry the name of the form
        // they lead to.
        const bool active = mega && mega->id == stone.id;
        // The button needs both the stone and this exact variant. A collected stone stays disabled
        // on the sheet of a variant the player does not own.
        forms.append(QVariantMap{
            {QStringLiteral("id"), stone.id},
            {QStringLiteral("name"), stone.name},
            {QStringLiteral("state"), collected ? L(QStringLiteral("pokemon.owned"))
                                                : L(QStringLiteral("pokemon.missingStone"))},
            {QStringLiteral("button"),
             active ? L(QStringLiteral("pokemon.revertMega")) : stone.formName},
            {QStringLiteral("enabled"), p.owns(m_pokemon) && collected}});
    }
    out.insert(QStringLiteral("megaLabel"), L(QStringLiteral("pokemon.megaEvolution")).toUpper());
    out.insert(QStringLiteral("forms"), forms);

    // Evolution line.
    QVariantList family;
    for (const PokemonFamilyMember& m : evolutionFamily(species, catalog)) {
        const bool ownsNormal = p.owns({m.species->id, false});
        // Either variant makes a member owned, but "shiny" is set only when the shiny one is all
        // the player has. Owning both gives shiny = false, owning just the shiny gives true, and
        // owning neither gives false for both flags.
        const bool ownsAny = ownsNormal || p.owns({m.species->id, true});
        // The condition tells how a member is reached from the stage before it, so the first
        // stage, at depth 0, gets an empty one.
        family.append(QVariantMap{
            {QStringLiteral("speciesID"), int(m.species->id)},
            {QStringLiteral("depth"), m.depth},
            {QStringLiteral("owned"), ownsAny},
            {QStringLiteral("shiny"), ownsAny && !ownsNormal},
            {QStringLiteral("name"), ownsAny ? m.species->name : QStringLiteral("???")},
            {QStringLiteral("condition"), m.depth >= 1 ? m.species->evolutionCondition : QString()},
            {QStringLiteral("number"), speciesNumber(m.species->id)}});
    }
    out.insert(QStringLiteral("familyLabel"), L(QStringLiteral("pokemon.evolutionLine")).toUpper());
    out.insert(QStringLiteral("family"), family);

    // Catch dates.
    out.insert(QStringLiteral("hasDates"), capture != nullptr);
    // The dates belong to this variant's own catch entry. The labels and dates are left out of the
    // map entirely when there is none.
    if (capture) {
        out.insert(QStringLiteral("firstLabel"),
                   L(QStringLiteral("pokemon.firstCaught")).toUpper());
        out.insert(QStringLiteral("first"), dateText(capture->firstCaught));
        out.insert(QStringLiteral("latestLabel"),
                   L(QStringLiteral("pokemon.latestCaught")).toUpper());
        out.insert(QStringLiteral("latest"), dateText(capture->latestCaught));
    }
    return out;
}

} // namespace nimbrel
