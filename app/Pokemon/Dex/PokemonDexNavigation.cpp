/*
 * Holds where the user is in the Pokédex: section, journey page, generation, filter, search and
 * selected variant. Each setter ignores an equal value and otherwise stores the new one and emits
 * the shared changed signal, which PokemonDexModel turns into a refresh. The two helper namespaces
 * translate sections and journey pages to and from the raw values used by QML, and supply their
 * titles and symbols. Raw input passes through those lookups first, so an unknown value leaves the
 * state alone.
 */
#include "app/Pokemon/Dex/PokemonDexNavigation.h"

#include "app/Localization/L10n.h"
#include "app/Pokemon/Dex/PokemonDexLogic.h"

#include <QVariantMap>

namespace nimbrel {

namespace PokemonDexSections {

// This order is the order of the section chips, and a section left out here gets no chip.
QList<PokemonDexSection> allCases() {
    return {PokemonDexSection::collection, PokemonDexSection::history, PokemonDexSection::stones,
            PokemonDexSection::stats,      PokemonDexSection::balls,   PokemonDexSection::journey};
}

std::optional<PokemonDexSection> fromRawValue(int raw) {
    // The cast below does no checking of its own, so the range is tested first. Journey marks the
    // upper end: a section numbered above it would be refused until this test is changed.
    if (raw < 0 || raw > int(PokemonDexSection::journey))
        return std::nullopt;
    return PokemonDexSection(raw);
}

QString title(PokemonDexSection section) {
    switch (section) {
    case PokemonDexSection::collection:
        return L(QStringLiteral("pokemon.collection"));
    case PokemonDexSection::history:
        return L(QStringLiteral("pokemon.history"));
    case PokemonDexSection::stones:
        return L(QStringLiteral("pokemon.stones"));
    case PokemonDexSection::stats:
        return L(QStringLiteral("pokemon.stats"));
    case PokemonDexSection::balls:
        return L(QStringLiteral("pokemon.balls"));
    case PokemonDexSection::journey:
        return L(QStringLiteral("pokemon.journey.title"));
    }
    // Reached only by a value that is none of the named sections; it gets an empty title.
    return {};
}

QString symbol(PokemonDexSection section) {
    switch (section) {
    case PokemonDexSection::collection:
        return QStringLiteral("square.grid.2x2.fill");
    case PokemonDexSection::history:
        return QStringLiteral("clock.arrow.circlepath");
    case PokemonDexSection::stones:
        return QStringLiteral("seal.fill");
    case PokemonDexSection::stats:
        return QStringLiteral("chart.bar.fill");
    case PokemonDexSection::balls:
        return QStringLiteral("bag.fill");
    case PokemonDexSection::journey:
        return QStringLiteral("map.fill");
    }
    return {};
}

} // namespace PokemonDexSections

namespace PokemonJourneyPages {

QList<PokemonJourneyPage> allCases() {
    return {PokemonJourneyPage::albums, PokemonJourneyPage::research, PokemonJourneyPage::buddy,
            PokemonJourneyPage::eggs, PokemonJourneyPage::trips};
}

QString rawValue(PokemonJourneyPage page) {
    switch (page) {
    case PokemonJourneyPage::albums:
        return QStringLiteral("albums");
    case PokemonJourneyPage::research:
        return QStringLiteral("research");
    case PokemonJourneyPage::buddy:
        return QStringLiteral("buddy");
    case PokemonJourneyPage::eggs:
        return QStringLiteral("eggs");
    case PokemonJourneyPage::trips:
        return QStringLiteral("trips");
    }
    return {};
}

std::optional<PokemonJourneyPage> fromRawValue(const QString& raw) {
    // Searches by way of rawValue(), so the strings are written in one place. The match is exact:
    // "eggs" is found, "Eggs" is not. A page missing from allCases() cannot be found either.
    for (const PokemonJourneyPage page : allCases())
        if (rawValue(page) == raw)
            return page;
    return std::nullopt;
}

QString title(PokemonJourneyPage page) {
    // The album page keeps its one name in every language.
    if (page == PokemonJourneyPage::albums)
        return QStringLiteral("Album");
    // The raw value doubles as the end of the text key, as in "pokemon.journey.eggs", so renaming
    // one means renaming the other.
    return L(QStringLiteral("pokemon.journey.") + rawValue(page));
}

} // namespace PokemonJourneyPages

double PokemonIslandStyleObject::trackFill(double fraction) const {
    return PokemonDex::trackFill(fraction);
}

PokemonDexNavigation::PokemonDexNavigation(QObject* parent) : QObject(parent) {}

void PokemonDexNavigation::setSearch(const QString& text) {
    // Stopping on an equal text keeps a two-way bound search field from triggering refreshes
    // without end.
    if (m_search == text)
        return;
    m_search = text;
    emit changed();
}

void PokemonDexNavigation::setFilter(int filter) {
    // The number is stored unchecked; PokemonDex::entries() returns an empty list for a filter it
    // does not know.
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit changed();
}

void PokemonDexNavigation::setGeneration(int generation) {
    if (m_generation == generation)
        return;
    m_generation = generation;
    emit changed();
}

void PokemonDexNavigation::setSection(PokemonDexSection section) {
    if (m_section == section)
        return;
    m_section = section;
    emit changed();
}

void PokemonDexNavigation::setSectionValue(int raw) {
    if (const auto section = PokemonDexSections::fromRawValue(raw))
        setSection(*section);
}

void PokemonDexNavigation::setSelected(std::optional<PokemonIdentity> pokemon) {
    // Compares the whole variant, so going from a normal form to its shiny counts as a change,
    // while clearing an empty selection does not.
    if (m_selected == pokemon)
        return;
    m_selected = pokemon;
    emit changed();
}

QVariant PokemonDexNavigation::selectedValue() const {
    // No selection gives an invalid QVariant, which QML sees as undefined. The keys below are also
    // the ones that PokemonDexModel::selectEvolution() reads.
    if (!m_selected)
        return {};
    return QVariantMap{{QStringLiteral("speciesID"), int(m_selected->speciesID)},
                       {QStringLiteral("shiny"), m_selected->shiny}};
}

void PokemonDexNavigation::setJourneyPage(PokemonJourneyPage page) {
    if (m_journeyPage == page)
        return;
    m_journeyPage = page;
    emit changed();
}

void PokemonDexNavigation::setJourneyPageValue(const QString& raw) {
    if (const auto page = PokemonJourneyPages::fromRawValue(raw))
        setJourneyPage(*page);
}

void PokemonDexNavigation::openPokemon(bool album) {
    // An open detail would hide the section chosen next. Each setter emits on its own, so
    // listeners can be called up to three times and see the steps in between.
    setSelected(std::nullopt);
    setSection(album ? PokemonDexSection::journey : PokemonDexSection::collection);
    // Only the album route sets the journey page; opening the collection leaves the last page in
    // place for the next visit.
    if (album)
        setJourneyPage(PokemonJourneyPage::albums);
}

void PokemonDexNavigation::select(int speciesID, bool shiny) {
    setSelected(PokemonIdentity{speciesID, shiny});
}

} // namespace nimbrel
