#pragma once

#include "PokemonKit/PokemonSpecies.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A collected variant as the journey's views read it: a party member, the buddy, a trip's
// team. `key` tells the variants apart (PokemonIdentity::id()).
struct PokemonJourneyIdentity {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString key MEMBER key)
    QML_VALUE_TYPE(journeyIdentity)

public:
    int speciesID = 0;
    bool shiny = false;
    QString key;

    static PokemonJourneyIdentity of(const PokemonIdentity& pokemon) {
        return {int(pokemon.speciesID), pokemon.shiny, pokemon.id()};
    }
    bool operator==(const PokemonJourneyIdentity&) const = default;
};

// One button of the journey's page switcher.
struct PokemonJourneyPageButton {
    Q_GADGET
    Q_PROPERTY(QString page MEMBER page)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString eggCount MEMBER eggCount)
    Q_PROPERTY(bool current MEMBER current)
    QML_VALUE_TYPE(journeyPageButton)

public:
    QString page; // PokemonJourneyPage's raw value
    QString title;
    QString eggCount; // the bag's eggs in decimal on the eggs page, "" elsewhere
    bool current = false;

    bool operator==(const PokemonJourneyPageButton&) const = default;
};

// The party bar under the trips page.
struct PokemonJourneyPartyBar {
    Q_GADGET
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QList<nimbrel::PokemonJourneyIdentity> members MEMBER members)
    Q_PROPERTY(QString leader MEMBER leader)
    Q_PROPERTY(QString departTitle MEMBER departTitle)
    Q_PROPERTY(bool departEnabled MEMBER departEnabled)
    QML_VALUE_TYPE(journeyPartyBar)

public:
    bool visible = false; // the trips page, no trip under way
    QString text;
    QList<PokemonJourneyIdentity> members;
    QString leader; // "" with an empty party
    QString departTitle;
    bool departEnabled = false;

    bool operator==(const PokemonJourneyPartyBar&) const = default;
};

// One cell of the journey's Pokémon picker: the variant, its name and the trips page's marks.
struct PokemonJourneyPickerCell {
    Q_GADGET
    Q_PROPERTY(nimbrel::PokemonJourneyIdentity pokemon MEMBER pokemon)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool typeMatch MEMBER typeMatch)
    QML_VALUE_TYPE(journeyPickerCell)

public:
    PokemonJourneyIdentity pokemon; // what a tap hands to the page
    QString name;
    bool selected = false;
    bool typeMatch = false;

    bool operator==(const PokemonJourneyPickerCell&) const = default;
};

// The picker's offer: the search placeholder, the empty hint, the destination's colour and
// bonus mark, and the cells.
struct PokemonJourneyPickerInfo {
    Q_GADGET
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(bool empty MEMBER empty)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString bonus MEMBER bonus)
    Q_PROPERTY(QList<nimbrel::PokemonJourneyPickerCell> cells MEMBER cells)
    QML_VALUE_TYPE(journeyPickerInfo)

public:
    QString placeholder;
    bool empty = false;
    QString hint;
    QColor color;
    QString bonus;
    QList<PokemonJourneyPickerCell> cells;

    bool operator==(const PokemonJourneyPickerInfo&) const = default;
};

} // namespace nimbrel
