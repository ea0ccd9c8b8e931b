/*
 * Turns the store's progress and the navigation's choices into variant maps and lists for QML, and
 * passes the screen's actions back to those two objects. It keeps no copy of the data: what is
 * shown is worked out again on each call, and the only state of its own is a revision counter. An
 * action changes the store or the navigation, their signals raise the counter, and bindings that
 * read it call the getters again. Both objects are held as guarded pointers that turn null when
 * the object is destroyed, so getters fall back to empty or default results and actions do nothing
 * without the object they need.
 */
#include "app/Pokemon/PokemonDexModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonDexLogic.h"
#include "app/Pokemon/PokemonEncounterDetails.h"
#include "app/Pokemon/PokemonViewLogic.h"

#include <QLocale>
#include <QTimeZone>

namespace nimbrel {

namespace {

// Shared by entries() and history(), so grid entries and history rows carry the same three fields.
// The species number is narrowed to int, the type card() takes when QML hands it back.
QVariantMap identity(const PokemonIdentity& pokemon) {
    return {{QStringLiteral("speciesID"), int(pokemon.speciesID)},
            {QStringLiteral("shiny"), pokemon.shiny},
            {QStringLiteral("key"), pokemon.id()}};
}

} // namespace

PokemonDexModel::PokemonDexModel(QObject* parent) : QObject(parent) {
    // Texts are looked up while a getter runs, so a language change must raise the revision too,
    // or bindings would keep showing the old language. This connection does not depend on a store
    // or navigation being set.
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonDexModel::bump);
}

void PokemonDexModel::setStore(PokemonStore* store) {
    if (m_store == store)
        return;
    // Drops all connections from the old store to this model and leaves those to other receivers
    // alone. Without it, a replaced store that lives on would still raise the revision.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        // The braced list works because these signals share one member pointer type; a signal with
        // a different signature would need its own connect. A new store signal whose data is shown
        // here must be added, or the screen would go stale after it.
        for (auto signal : {&PokemonStore::progressChanged, &PokemonStore::encounterChanged,
                            &PokemonStore::errorMessageChanged, &PokemonStore::celebrationChanged,
                            &PokemonStore::showingGiftsChanged,
                            &PokemonStore::giftingPokemonChanged, &PokemonStore::enabledChanged})
            connect(m_store, signal, this, &PokemonDexModel::bump);
    }
    // The pointer and its connections are already in place, so a handler that reads the store back
    // sees the new one. The bump then refreshes bindings that depend on the revision alone.
    emit storeChanged();
    bump();
}

// Works like setStore(), with a single signal that covers the navigation's changes. Null is
// accepted and detaches the model.
void PokemonDexModel::setNavigation(PokemonDexNavigation* navigation) {
    if (m_navigation == navigation)
        return;
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (m_navigation)
        connect(m_navigation, &PokemonDexNavigation::changed, this, &PokemonDexModel::bump);
    emit navigationChanged();
    bump();
}

// The one route by which QML learns of new data. The counter goes up before the signal, so
// handlers read the new value; the number has no meaning beyond being different. mainArea uses the
// same signal and is refreshed with it.
void PokemonDexModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

// Worked out on each read from three facts: the gift sheet flag, a running celebration and a
// selected entry. If either object is absent, the plain section shows.
int PokemonDexModel::mainArea() const {
    if (!m_store || !m_navigation)
        return int(PokemonDex::MainArea::section);
    return int(PokemonDex::mainArea(m_store->showingGifts(), m_store->celebrating(),
                                    m_navigation->hasSelected()));
}

// --- Frame -------------------------------------------------------------------------------

QVariantMap PokemonDexModel::header() const {
    if (!m_store)
        return {};
    return {{QStringLiteral("counter"),
             PokemonDex::speciesCounter(m_store->progress(), m_store->catalog().size())},
            {QStringLiteral("giftTip"), L(QStringLiteral("pokemonViews.giftTip"))},
            {QStringLiteral("giftProminent"), m_store->showingGifts()}};
}

QVariantList PokemonDexModel::sections() const {
    QVariantList out;
    // With no navigation the collection chip is marked current, so the row of chips can be drawn
    // before the model is fully set up.
    const auto current = m_navigation ? m_navigation->section() : PokemonDexSection::collection;
    for (const PokemonDexSection section : PokemonDexSections::allCases()) {
        const bool isCurrent = section == current;
        out.append(QVariantMap{
            {QStringLiteral("section"), PokemonDexSections::rawValue(section)},
            {QStringLiteral("symbol"), PokemonDexSections::symbol(section)},
            {QStringLiteral("title"), PokemonDexSections::title(section)},
            {QStringLiteral("showTitle"), isCurrent || section == PokemonDexSection::journey},
            {QStringLiteral("current"), isCurrent}});
    }
    return out;
}

QVariantMap PokemonDexModel::footer() const {
    if (!m_store)
        return {};
    // A reference into the store's record, not a copy, used only within this call.
    const PokemonProgress& p = m_store->progress();
    const PokemonDex::FooterStatus status = PokemonDex::footerStatus(*m_store);
    return {{QStringLiteral("encounter"), m_store->encounter().has_value()},
            {QStringLiteral("name"), status.name},
            {QStringLiteral("phase"), status.phase},
            {QStringLiteral("place"), status.place},
            {QStringLiteral("ball"), int(p.selectedBall)},
            {QStringLiteral("ballName"), name(p.selectedBall)},
            {QStringLiteral("ballStock"), PokemonDex::ballStock(p, p.selectedBall)},
            {QStringLiteral("ballTip"), L(QStringLiteral("pokemon.balls"))},
            {QStringLiteral("shiny"), QStringLiteral("✦ %1 Shiny").arg(PokemonDex::shinyTotal(p))}};
}

// An unknown raw value or an absent navigation leaves everything as it was. Otherwise the gift
// sheet is hidden and the selection cleared, because either could keep the chosen section from
// being the main area.
void PokemonDexModel::chooseSection(int section) {
    const auto chosen = PokemonDexSections::fromRawValue(section);
    if (!chosen || !m_navigation)
        return;
    if (m_store)
        m_store->setShowingGifts(false);
    m_navigation->setSection(*chosen);
    m_navigation->setSelected(std::nullopt);
}

void PokemonDexModel::toggleGifts() {
    if (!m_store)
        return;
    // Cleared on opening and on closing alike, so the sheet never starts with a Pokémon picked
    // earlier.
    m_store->setGiftingIdentity(std::nullopt);
    m_store->setShowingGifts(!m_store->showingGifts());
}

void PokemonDexModel::closeGifts() {
    if (!m_store)
        return;
    m_store->setShowingGifts(false);
    m_store->setGiftingIdentity(std::nullopt);
}

void PokemonDexModel::openBallBag() {
    // The gift sheet, when it shows, stays in front until it is closed.
    if (!m_navigation)
        return;
    // A selected entry would keep the detail in front of the ball section.
    m_navigation->setSelected(std::nullopt);
    m_navigation->setSection(PokemonDexSection::balls);
}

void PokemonDexModel::closeDetail() {
    if (m_navigation)
        m_navigation->setSelected(std::nullopt);
}

// A value that is not a map converts to an empty one and is ignored, as is a map with no
// speciesID. A missing shiny field reads as false, giving the ordinary form.
void PokemonDexModel::selectEvolution(const QVariant& pokemon) {
    const QVariantMap map = pokemon.toMap();
    if (!m_navigation || !map.contains(QStringLiteral("speciesID")))
        return;
    m_navigation->setSelected(PokemonIdentity{map.value(QStringLiteral("speciesID")).toLongLong(),
                                              map.value(QStringLiteral("shiny")).toBool()});
}

void PokemonDexModel::dismissError() {
    if (m_store)
        m_store->setErrorMessage(std::nullopt);
}

// --- Collection ----------------------------------------------------------------------------

QVariantMap PokemonDexModel::collection() const {
    if (!m_store || !m_navigation)
        return {};
    const PokemonProgress& p = m_store->progress();
    const PokemonCatalog& catalog = m_store->catalog();
    const qint64 chosen = m_navigation->generation();
    const qint64 unlocked = p.unlockedGeneration(catalog);

    // A generation is locked when its number is above the highest one unlocked. With 3 unlocked,
    // GEN 1 to GEN 3 are open and GEN 4 to GEN 9 are locked.
    QVariantList generations;
    for (int g = 1; g <= 9; ++g)
        generations.append(QVariantMap{{QStringLiteral("generation"), g},
                                       {QStringLiteral("label"), QStringLiteral("GEN %1").arg(g)},
                                       {QStringLiteral("locked"), unlocked < g},
                                       {QStringLiteral("chosen"), g == chosen}});
    const PokemonDex::GenerationSummary summary = PokemonDex::generationSummary(p, catalog, chosen);
    // The position in this array is the filter number: 0 all, 1 caught, 2 shiny, 3 missing. The
    // same number is compared with the navigation's filter and handed to PokemonDex::entries(), so
    // reordering the labels alone would make them name the wrong filter.
    const QString filterLabels[] = {L(QStringLiteral("pokemon.all")),
                                    L(QStringLiteral("pokemon.caughtFilter")),
                                    QStringLiteral("Shiny"), L(QStringLiteral("pokemon.missing"))};
    QVariantList filters;
    for (int i = 0; i < 4; ++i)
        filters.append(QVariantMap{{QStringLiteral("filter"), i},
                                   {QStringLiteral("label"), filterLabels[i]},
                                   {QStringLiteral("current"), i == m_navigation->filter()}});
    const auto target = p.expansion.target;
    return {
        {QStringLiteral("generations"), generations},
        {QStringLiteral("summary"), QVariantMap{{QStringLiteral("status"), summary.status},
                                                {QStringLiteral("count"), summary.count},
                                                {QStringLiteral("fraction"), summary.fraction}}},
        {QStringLiteral("locked"), summary.locked},
        {QStringLiteral("lockTitle"), L(QStringLiteral("pokemon.genLocked"), {chosen})},
        {QStringLiteral("lockRule"), L(QStringLiteral("pokemon.unlockRule"), {chosen - 1})},
        {QStringLiteral("target"), target ? int(*target) : 0},
        {QStringLiteral("targetText"),
         target ? PokemonDex::targetText(*m_store, *target) : QString()},
        {QStringLiteral("filters"), filters},
        {QStringLiteral("searchPlaceholder"), L(QStringLiteral("pokemon.search"))},
        {QStringLiteral("emptyText"), emptyText()},
        {QStringLiteral("scrollKey"), QStringLiteral("%1-%2-%3")
                                          .arg(chosen)
                                          .arg(m_navigation->filter())
                                          .arg(m_navigation->search())},
    };
}

// Returns identities only, filtered by generation, filter and search; what a cell displays comes
// from card(), called with the species number and shiny flag.
QVariantList PokemonDexModel::entries() const {
    if (!m_store || !m_navigation)
        return {};
    QVariantList out;
    for (const PokemonIdentity& entry :
         PokemonDex::entries(m_store->progress(), m_store->catalog(), m_navigation->generation(),
                             m_navigation->filter(), m_navigation->search()))
        out.append(identity(entry));
    return out;
}

void PokemonDexModel::selectTarget() {
    if (!m_store || !m_navigation)
        return;
    // The target is a species number with no shiny flag, so the ordinary form is selected. With no
    // target the selection stays as it is.
    if (const auto target = m_store->progress().expansion.target)
        m_navigation->setSelected(PokemonIdentity{*target, false});
}

QVariantMap PokemonDexModel::card(int speciesID, bool shiny) const {
    if (!m_store)
        return {};
    const PokemonIdentity pokemon{speciesID, shiny};
    const PokemonProgress& p = m_store->progress();
    // Ownership is asked for the species and shiny flag together, and the name, count and help
    // text all follow from the answer. An uncaught card shows dashes for its name but still gives
    // its number and rarity.
    const bool caught = p.owns(pokemon);
    // Null for a species the store does not know. A caught card then gets an empty name, and
    // cardRarity() receives the pointer as it is.
    const PokemonSpecies* species = m_store->species(speciesID);
    const PokemonRarity rarity = PokemonDex::cardRarity(species, shiny);
    return {
        {QStringLiteral("caught"), caught},
        {QStringLiteral("number"), PokemonDex::dexNumber(speciesID)},
        {QStringLiteral("shiny"), shiny},
        {QStringLiteral("mega"), m_store->megaForm(pokemon).has_value()},
        {QStringLiteral("name"),
         caught ? (species ? species->name : QString()) : QStringLiteral("— — —")},
        {QStringLiteral("count"), caught
                                      ? QStringLiteral("×") + QString::number(p.ownedCount(pokemon))
                                      : L(QStringLiteral("pokemon.hunt.card"))},
        {QStringLiteral("rarity"), int(rarity)},
        {QStringLiteral("rarityTitle"), rarityTitle(rarity)},
        {QStringLiteral("tint"), rarityTint(rarity)},
        {QStringLiteral("help"),
         caught ? L(QStringLiteral("pokemon.details")) : L(QStringLiteral("pokemon.hunt.title"))},
    };
}

double PokemonDexModel::trackFill(double fraction) const {
    return PokemonDex::trackFill(fraction);
}

// --- History, stones, statistics ------------------------------------------------------------

QString PokemonDexModel::emptyText() const {
    // Asking to enable what is already on would be wrong: only a switched-off game asks.
    if (m_store && m_store->enabled())
        return L(QStringLiteral("pokemon.emptyWhileOn"));
    // Also the answer when no store is set.
    return L(QStringLiteral("pokemon.empty"));
}

QVariantList PokemonDexModel::history() const {
    if (!m_store)
        return {};
    QVariantList out;
    const QLocale locale;
    for (const PokemonCatch& record : PokemonDex::historyRows(m_store->progress())) {
        QVariantMap row = identity(record.pokemon);
        const PokemonSpecies* species = m_store->species(record.pokemon.speciesID);
        row.insert(QStringLiteral("name"), species ? species->name : QString());
        // Converted to local time before the date is taken, because the day can differ: 23:30 UTC
        // is already the next day at UTC+2. An invalid time gives an empty text.
        const QDateTime when = record.latestCaught.toDateTime().toLocalTime();
        row.insert(QStringLiteral("date"),
                   when.isValid() ? locale.toString(when.date(), QLocale::ShortFormat) : QString());
        row.insert(QStringLiteral("count"), PokemonDex::historyCount(record));
        out.append(row);
    }
    return out;
}

QVariantMap PokemonDexModel::stones() const {
    if (!m_store)
        return {};
    const PokemonProgress& p = m_store->progress();
    QVariantList tiles;
    // Walks the whole stone catalog rather than the owned stones, so missing ones get a tile too,
    // in catalog order.
    for (const PokemonMegaStone& stone : m_store->megaCatalog()) {
        const bool owned = p.megaStones.count(stone.id) > 0;
        tiles.append(QVariantMap{
            {QStringLiteral("id"), stone.id},
            {QStringLiteral("name"), stone.name},
            {QStringLiteral("owned"), owned},
            {QStringLiteral("status"), owned ? L(QStringLiteral("pokemon.owned"))
                                             : L(QStringLiteral("pokemon.missingStone"))}});
    }
    return {{QStringLiteral("line"), PokemonDex::stonesLine(p, m_store->megaCatalog().size())},
            {QStringLiteral("note"), L(QStringLiteral("pokemon.megaNote"))},
            {QStringLiteral("tiles"), tiles}};
}

QVariantMap PokemonDexModel::statistics() const {
    if (!m_store)
        return {};
    const PokemonProgress& p = m_store->progress();
    const PokemonCatalog& catalog = m_store->catalog();
    const QVariantList tiles{
        QVariantMap{{QStringLiteral("value"), PokemonDex::statisticsSpecies(p, catalog.size())},
                    {QStringLiteral("label"), L(QStringLiteral("pokemon.speciesCount"))}},
        QVariantMap{{QStringLiteral("value"), QString::number(p.totalCaught())},
                    {QStringLiteral("label"), L(QStringLiteral("pokemon.captures"))}},
        QVariantMap{{QStringLiteral("value"), QString::number(p.escaped)},
                    {QStringLiteral("label"), L(QStringLiteral("pokemon.escapedCount"))}},
    };
    QVariantList generations;
    for (int g = 1; g <= 9; ++g) {
        const qint64 owned = p.count(g, catalog);
        const qint64 total = PokemonDex::generationTotal(catalog, g);
        // The divisor is at least 1, so a generation with no species in the catalog gives 0/1 = 0
        // instead of dividing zero by zero, while its text still reads "0/0". With 30 owned of 120
        // the fraction is 0.25 and the text "30/120".
        generations.append(QVariantMap{
            {QStringLiteral("generation"), g},
            {QStringLiteral("label"), QStringLiteral("GEN %1").arg(g)},
            {QStringLiteral("fraction"), double(owned) / double(std::max<qint64>(total, 1))},
            {QStringLiteral("text"), QStringLiteral("%1/%2").arg(owned).arg(total)}});
    }
    return {{QStringLiteral("tiles"), tiles}, {QStringLiteral("generations"), generations}};
}

} // namespace nimbrel
