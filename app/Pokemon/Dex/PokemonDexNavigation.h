#pragma once

#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Art/PokemonArt.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// The six sections of the Pokédex, in the order of its section switcher.
enum class PokemonDexSection { collection, history, stones, stats, balls, journey };

namespace PokemonDexSections {
QList<PokemonDexSection> allCases();
// 0 to 5; nothing for any other number.
std::optional<PokemonDexSection> fromRawValue(int raw);
inline int rawValue(PokemonDexSection section) {
    return int(section);
}
// Looked up on every call, so it follows the interface language.
QString title(PokemonDexSection section);
QString symbol(PokemonDexSection section);
} // namespace PokemonDexSections

// The five pages of the journey screen, in the order of its page switcher.
enum class PokemonJourneyPage { albums, research, buddy, eggs, trips };

namespace PokemonJourneyPages {
QList<PokemonJourneyPage> allCases();
QString rawValue(PokemonJourneyPage page);
// Exactly the five raw values, case-sensitive.
std::optional<PokemonJourneyPage> fromRawValue(const QString& raw);
QString title(PokemonJourneyPage page);
} // namespace PokemonJourneyPages

// The palette PokemonIslandStyle (PokemonArt.h) for QML.
class PokemonIslandStyleObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonIslandStyle)
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)

public:
    using QObject::QObject;
    static QColor accent() { return PokemonIslandStyle::accent(); }
    static QColor secondary() { return PokemonIslandStyle::secondary(); }
    static QColor surface() { return PokemonIslandStyle::surface(); }
    static QColor border() { return PokemonIslandStyle::border(); }
    // The progress track's filled share (PokemonDex::trackFill).
    Q_INVOKABLE double trackFill(double fraction) const;
};

// Where the Pokédex stands: the section shown, the open detail, the collection's search,
// filter and generation, and the journey page. One instance lives as long as the process
// (the application owns it), so closing and reopening the island shows the Pokédex as it
// was left; it is never saved. Main thread only.
class PokemonDexNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Pokédex navigation is made by the application")
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(int generation READ generation WRITE setGeneration NOTIFY changed)
    // PokemonDexSection's raw value.
    Q_PROPERTY(int section READ sectionValue WRITE setSectionValue NOTIFY changed)
    Q_PROPERTY(bool hasSelected READ hasSelected NOTIFY changed)
    Q_PROPERTY(int selectedSpecies READ selectedSpecies NOTIFY changed)
    Q_PROPERTY(bool selectedShiny READ selectedShiny NOTIFY changed)
    // The open detail as {speciesID, shiny}, or null.
    Q_PROPERTY(QVariant selected READ selectedValue NOTIFY changed)
    // PokemonJourneyPage's raw value.
    Q_PROPERTY(QString journeyPage READ journeyPageValue WRITE setJourneyPageValue NOTIFY changed)

public:
    explicit PokemonDexNavigation(QObject* parent = nullptr);

    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    int filter() const { return m_filter; }
    void setFilter(int filter);
    int generation() const { return m_generation; }
    void setGeneration(int generation);
    PokemonDexSection section() const { return m_section; }
    void setSection(PokemonDexSection section);
    const std::optional<PokemonIdentity>& selected() const { return m_selected; }
    void setSelected(std::optional<PokemonIdentity> pokemon);
    PokemonJourneyPage journeyPage() const { return m_journeyPage; }
    void setJourneyPage(PokemonJourneyPage page);

    int sectionValue() const { return int(m_section); }
    void setSectionValue(int raw);
    bool hasSelected() const { return m_selected.has_value(); }
    int selectedSpecies() const { return m_selected ? int(m_selected->speciesID) : 0; }
    bool selectedShiny() const { return m_selected && m_selected->shiny; }
    QVariant selectedValue() const;
    QString journeyPageValue() const { return PokemonJourneyPages::rawValue(m_journeyPage); }
    void setJourneyPageValue(const QString& raw);

    // The island's Pokémon tile asks for the Pokédex (false) or the album (true): the detail
    // closes and the collection, or the journey on its albums page, shows.
    void openPokemon(bool album);
    // A card, a history row or the pinned target: that variant's detail opens.
    Q_INVOKABLE void select(int speciesID, bool shiny);
    Q_INVOKABLE void closeDetail() { setSelected(std::nullopt); }

signals:
    void changed();

private:
    QString m_search;
    int m_filter = 0;
    int m_generation = 1;
    PokemonDexSection m_section = PokemonDexSection::collection;
    std::optional<PokemonIdentity> m_selected;
    PokemonJourneyPage m_journeyPage = PokemonJourneyPage::albums;
};

} // namespace nimbrel
