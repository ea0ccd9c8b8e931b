/*
 * Serves the Pokédex screen by joining the store's data with the navigation's choices and handing
 * QML ready-made value structs. Reads go through the PokemonDex functions and are rebuilt on each
 * call, with nothing cached. Actions write to the store or the navigation, whose change signals
 * lead back to bump(), and the raised revision makes the bindings read again. Both the store and
 * the navigation may be unset, in which case reads give empty or default values and actions skip
 * whatever needs the absent one.
 */
#include "app/Pokemon/Dex/PokemonDexModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/DateTimeText.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Dex/PokemonDexLogic.h"
#include "app/Pokemon/Encounters/PokemonEncounterDetails.h"

#include <QLocale>
#include <QTimeZone>

namespace nimbrel {

// The listed store signals are those the screen depends on. A reader that starts to use store
// state announced by another signal needs that signal added here, or its bindings will go stale.
PokemonDexModel::PokemonDexModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged, &PokemonStore::encounterChanged,
                             &PokemonStore::errorMessageChanged, &PokemonStore::celebrationChanged,
                             &PokemonStore::showingGiftsChanged,
                             &PokemonStore::giftingPokemonChanged, &PokemonStore::enabledChanged},
                            parent) {
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonDexModel::bump);
}

void PokemonDexModel::setNavigation(PokemonDexNavigation* navigation) {
    if (m_navigation == navigation)
        return;
    // Without this, switching navigations would leave the old one raising the revision, and
    // setting it again later would connect it twice.
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (m_navigation)
        connect(m_navigation, &PokemonDexNavigation::changed, this, &PokemonDexModel::bump);
    emit navigationChanged();
    // The new navigation may hold other choices without emitting anything itself, so the screen is
    // refreshed here.
    bump();
}

void PokemonDexModel::bump() {
    // Raised before the signal, so that a binding run by it already reads the new number. Only the
    // change matters, not the value.
    ++m_revision;
    emit revisionChanged();
}

int PokemonDexModel::mainArea() const {
    // Without a store or navigation the lowest-ranking area is shown, as if no sheet were open.
    if (!store() || !m_navigation)
        return int(PokemonDex::MainArea::section);
    return int(PokemonDex::mainArea(store()->showingGifts(), store()->celebrating(),
                                    m_navigation->hasSelected()));
}

// --- Frame -------------------------------------------------------------------------------

PokemonDexHeader PokemonDexModel::header() const {
    if (!store())
        return {};
    return {.counter = PokemonDex::speciesCounter(store()->progress(), store()->catalog().size()),
            .giftTip = L(QStringLiteral("pokemonViews.giftTip")),
            .giftProminent = store()->showingGifts()};
}

QList<PokemonDexSectionChip> PokemonDexModel::sections() const {
    QList<PokemonDexSectionChip> out;
    // The collection counts as current until a navigation is set, matching the chips to a screen
    // that shows the section area by default.
    const auto current = m_navigation ? m_navigation->section() : PokemonDexSection::collection;
    for (const PokemonDexSection section : PokemonDexSections::allCases()) {
        // Just the current chip and the journey chip carry their title; the others show a symbol
        // alone.
        const bool isCurrent = section == current;
        out.append({.section = PokemonDexSections::rawValue(section),
                    .symbol = PokemonDexSections::symbol(section),
                    .title = PokemonDexSections::title(section),
                    .showTitle = isCurrent || section == PokemonDexSection::journey,
                    .current = isCurrent});
    }
    return out;
}

PokemonDexFooter PokemonDexModel::footer() const {
    if (!store())
        return {};
    const PokemonProgress& p = store()->progress();
    // Name and phase are filled during an encounter and place outside one, so the encounter flag
    // tells the view which of them to lay out.
    const PokemonDex::FooterStatus status = PokemonDex::footerStatus(*store());
    return {.encounter = store()->encounter().has_value(),
            .name = status.name,
            .phase = status.phase,
            .place = status.place,
            .ball = int(p.selectedBall),
            .ballName = name(p.selectedBall),
            .ballStock = PokemonDex::ballStock(p, p.selectedBall),
            .ballTip = L(QStringLiteral("pokemon.balls")),
            .shiny = QStringLiteral("✦ %1 Shiny").arg(PokemonDex::shinyTotal(p))};
}

void PokemonDexModel::chooseSection(int section) {
    // An unknown section number is dropped before anything is touched, so a bad value does not
    // close the gift sheet.
    const auto chosen = PokemonDexSections::fromRawValue(section);
    if (!chosen || !m_navigation)
        return;
    // The gift sheet and an open detail both rank above the section in mainArea(), so both have to
    // go for the chosen section to be seen.
    if (store())
        store()->setShowingGifts(false);
    m_navigation->setSection(*chosen);
    m_navigation->setSelected(std::nullopt);
}

void PokemonDexModel::toggleGifts() {
    if (!store())
        return;
    // The gift choice is cleared in both directions, so a sheet opened from here does not start
    // with a variant left over from an earlier gift.
    store()->setGiftingIdentity(std::nullopt);
    store()->setShowingGifts(!store()->showingGifts());
}

void PokemonDexModel::closeGifts() {
    if (!store())
        return;
    store()->setShowingGifts(false);
    store()->setGiftingIdentity(std::nullopt);
}

void PokemonDexModel::openBallBag() {
    // The gift sheet, when it shows, stays in front until it is closed.
    if (!m_navigation)
        return;
    // An open detail would cover the ball section, as mainArea() ranks it higher.
    m_navigation->setSelected(std::nullopt);
    m_navigation->setSection(PokemonDexSection::balls);
}

void PokemonDexModel::closeDetail() {
    if (m_navigation)
        m_navigation->setSelected(std::nullopt);
}

void PokemonDexModel::selectEvolution(const QVariant& pokemon) {
    // Expects the map form that the navigation's selectedValue() produces. Anything without a
    // speciesID is ignored, since it would otherwise select species 0; a missing shiny key reads
    // as false.
    const QVariantMap map = pokemon.toMap();
    if (!m_navigation || !map.contains(QStringLiteral("speciesID")))
        return;
    m_navigation->setSelected(PokemonIdentity{map.value(QStringLiteral("speciesID")).toLongLong(),
                                              map.value(QStringLiteral("shiny")).toBool()});
}

void PokemonDexModel::dismissError() {
    if (store())
        store()->setErrorMessage(std::nullopt);
}

// --- Collection ----------------------------------------------------------------------------

PokemonDexCollectionInfo PokemonDexModel::collection() const {
    if (!store() || !m_navigation)
        return {};
    const PokemonProgress& p = store()->progress();
    const PokemonCatalog& catalog = store()->catalog();
    const qint64 chosen = m_navigation->generation();
    // The same unlocked limit drives the chips here and the lock in generationSummary(), so a chip
    // and the page under it agree.
    const qint64 unlocked = p.unlockedGeneration(catalog);

    PokemonDexCollectionInfo out;
    for (int g = 1; g <= 9; ++g)
        out.generations.append({.generation = g,
                                .label = QStringLiteral("GEN %1").arg(g),
                                .locked = unlocked < g,
                                .chosen = g == chosen});
    const PokemonDex::GenerationSummary summary = PokemonDex::generationSummary(p, catalog, chosen);
    // The order must follow PokemonDex::Filter, because the index below is sent back as the filter
    // value: index 3, "missing", is notCaught.
    const QString filterLabels[] = {L(QStringLiteral("pokemon.all")),
                                    L(QStringLiteral("pokemon.caughtFilter")),
                                    QStringLiteral("Shiny"), L(QStringLiteral("pokemon.missing"))};
    for (int i = 0; i < 4; ++i)
        out.filters.append(
            {.filter = i, .label = filterLabels[i], .current = i == m_navigation->filter()});
    const auto target = p.expansion.target;
    out.summary = {.status = summary.status, .count = summary.count, .fraction = summary.fraction};
    out.locked = summary.locked;
    // The lock texts are filled in even for an open generation; the locked flag says whether they
    // apply. The rule names the generation before, so a locked 4 refers to 3.
    out.lockTitle = L(QStringLiteral("pokemon.genLocked"), {chosen});
    out.lockRule = L(QStringLiteral("pokemon.unlockRule"), {chosen - 1});
    // 0 stands for no target, and the target text is then empty too.
    out.target = target ? int(*target) : 0;
    out.targetText = target ? PokemonDex::targetText(*store(), *target) : QString();
    out.searchPlaceholder = L(QStringLiteral("pokemon.search"));
    out.emptyText = emptyText();
    // Identifies the list being shown, such as "1-0-pika" for generation 1, filter 0 and that
    // search. It changes with these three choices but not with a new catch. The search goes in
    // last, so a "%1" typed by the user is not taken for a placeholder.
    out.scrollKey = QStringLiteral("%1-%2-%3")
                        .arg(chosen)
                        .arg(m_navigation->filter())
                        .arg(m_navigation->search());
    return out;
}

QList<PokemonDexEntry> PokemonDexModel::entries() const {
    if (!store() || !m_navigation)
        return {};
    QList<PokemonDexEntry> out;
    // Keeps the order of the logic's list, where an owned shiny follows its normal variant. The
    // key tells the two apart, as they share a species id.
    for (const PokemonIdentity& entry :
         PokemonDex::entries(store()->progress(), store()->catalog(), m_navigation->generation(),
                             m_navigation->filter(), m_navigation->search()))
        out.append({.speciesID = int(entry.speciesID), .shiny = entry.shiny, .key = entry.id()});
    return out;
}

void PokemonDexModel::selectTarget() {
    if (!store() || !m_navigation)
        return;
    // The target is stored as a species id alone, so its normal variant is opened. With no target
    // the selection stays as it is.
    if (const auto target = store()->progress().expansion.target)
        m_navigation->setSelected(PokemonIdentity{*target, false});
}

PokemonDexCardInfo PokemonDexModel::card(int speciesID, bool shiny) const {
    if (!store())
        return {};
    const PokemonIdentity pokemon{speciesID, shiny};
    const PokemonProgress& p = store()->progress();
    // Ownership is per variant: owning the normal form does not reveal the shiny card. An uncaught
    // card hides its name and shows the hunt texts, but keeps its number and rarity colour.
    const bool caught = p.owns(pokemon);
    // May be null for an id outside the catalogue. The card is still built, with common rarity
    // and, if caught, an empty name.
    const PokemonSpecies* species = store()->species(speciesID);
    const PokemonRarity rarity = PokemonDex::cardRarity(species, shiny);
    return {
        .caught = caught,
        .number = PokemonDex::dexNumber(speciesID),
        .shiny = shiny,
        .mega = store()->megaForm(pokemon).has_value(),
        .name = caught ? (species ? species->name : QString()) : QStringLiteral("— — —"),
        .count = caught ? QStringLiteral("×") + QString::number(p.ownedCount(pokemon))
                        : L(QStringLiteral("pokemon.hunt.card")),
        .rarity = int(rarity),
        .rarityTitle = rarityTitle(rarity),
        .tint = rarityTint(rarity),
        .help =
            caught ? L(QStringLiteral("pokemon.details")) : L(QStringLiteral("pokemon.hunt.title")),
    };
}

double PokemonDexModel::trackFill(double fraction) const {
    return PokemonDex::trackFill(fraction);
}

// --- History, stones, statistics ------------------------------------------------------------

QString PokemonDexModel::emptyText() const {
    // Asking to enable what is already on would be wrong: only a switched-off game asks.
    if (store() && store()->enabled())
        return L(QStringLiteral("pokemon.emptyWhileOn"));
    return L(QStringLiteral("pokemon.empty"));
}

QList<PokemonDexHistoryRow> PokemonDexModel::history() const {
    if (!store())
        return {};
    QList<PokemonDexHistoryRow> out;
    const AppLang lang = currentAppLang();
    for (const PokemonCatch& record : PokemonDex::historyRows(store()->progress())) {
        const PokemonSpecies* species = store()->species(record.pokemon.speciesID);
        // The calendar day depends on the time zone: a catch at 23:30 UTC belongs to the next day
        // for a user at UTC+2. An invalid time gives an empty date text.
        const QDateTime when = record.latestCaught.toDateTime().toLocalTime();
        const QString date =
            when.isValid() ? DateTimeText::numericDateText(when.date(), lang) : QString();
        out.append({.speciesID = int(record.pokemon.speciesID),
                    .shiny = record.pokemon.shiny,
                    .key = record.pokemon.id(),
                    .name = species ? species->name : QString(),
                    .date = date,
                    .count = PokemonDex::historyCount(record)});
    }
    return out;
}

PokemonDexStoneShelf PokemonDexModel::stones() const {
    if (!store())
        return {};
    const PokemonProgress& p = store()->progress();
    PokemonDexStoneShelf out{.line = PokemonDex::stonesLine(p, store()->megaCatalog().size()),
                             .note = L(QStringLiteral("pokemon.megaNote")),
                             .tiles = {}};
    // Walks the whole mega catalogue rather than the owned stones, so missing ones get a tile as
    // well and the order stays the same as stones are collected.
    for (const PokemonMegaStone& stone : store()->megaCatalog()) {
        const bool owned = p.megaStones.count(stone.id) > 0;
        out.tiles.append({.id = stone.id,
                          .name = stone.name,
                          .owned = owned,
                          .status = owned ? L(QStringLiteral("pokemon.owned"))
                                          : L(QStringLiteral("pokemon.missingStone"))});
    }
    return out;
}

PokemonDexStatisticsInfo PokemonDexModel::statistics() const {
    if (!store())
        return {};
    const PokemonProgress& p = store()->progress();
    const PokemonCatalog& catalog = store()->catalog();
    PokemonDexStatisticsInfo out;
    out.tiles = {
        {.value = PokemonDex::statisticsSpecies(p, catalog.size()),
         .label = L(QStringLiteral("pokemon.speciesCount"))},
        {.value = QString::number(p.totalCaught()), .label = L(QStringLiteral("pokemon.captures"))},
        {.value = QString::number(p.escaped), .label = L(QStringLiteral("pokemon.escapedCount"))},
    };
    // All nine generations get a row, locked ones included. With 12 of 151 owned the text is
    // "12/151" and the fraction about 0.08; the divisor of at least 1 keeps an empty generation at
    // 0.
    for (int g = 1; g <= 9; ++g) {
        const qint64 owned = p.count(g, catalog);
        const qint64 total = PokemonDex::generationTotal(catalog, g);
        out.generations.append({.generation = g,
                                .label = QStringLiteral("GEN %1").arg(g),
                                .fraction = double(owned) / double(std::max<qint64>(total, 1)),
                                .text = QStringLiteral("%1/%2").arg(owned).arg(total)});
    }
    return out;
}

} // namespace nimbrel
