#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the species detail sheet shows, as PokemonDetailModel hands it to its QML: typed
// values, so that a view reading a name the model does not have fails when it loads. Every
// member's default is what the sheet shows without a store.

// One terrain of the where-to-look card on which the species appears.
struct PokemonDetailTerrainChip {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    QML_VALUE_TYPE(pokemonDetailTerrainChip)

public:
    QString title;
    QString symbol;

    friend bool operator==(const PokemonDetailTerrainChip&,
                           const PokemonDetailTerrainChip&) = default;
};

// The where-to-look card of a species the catalogue knows.
struct PokemonDetailHunt {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(QString pin MEMBER pin)
    Q_PROPERTY(QString lockedText MEMBER lockedText)
    // Empty unless the species can appear on the current terrain.
    Q_PROPERTY(QString canAppear MEMBER canAppear)
    Q_PROPERTY(QList<nimbrel::PokemonDetailTerrainChip> chips MEMBER chips)
    Q_PROPERTY(QString noBonus MEMBER noBonus)
    Q_PROPERTY(QString chipsHint MEMBER chipsHint)
    Q_PROPERTY(QString unlockRule MEMBER unlockRule)
    Q_PROPERTY(QString current MEMBER current)
    // Empty when the current terrain suits the species.
    Q_PROPERTY(QString mismatch MEMBER mismatch)
    QML_VALUE_TYPE(pokemonDetailHunt)

public:
    QString title;
    bool locked = false;
    QString pin;
    QString lockedText;
    QString canAppear;
    QList<PokemonDetailTerrainChip> chips;
    QString noBonus;
    QString chipsHint;
    QString unlockRule;
    QString current;
    QString mismatch;

    friend bool operator==(const PokemonDetailHunt&, const PokemonDetailHunt&) = default;
};

// One species the shown variant can evolve into.
struct PokemonDetailEvolutionTarget {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString cost MEMBER cost)
    // Why the target is out of reach; empty when its generation is open.
    Q_PROPERTY(QString locked MEMBER locked)
    Q_PROPERTY(bool canEvolve MEMBER canEvolve)
    QML_VALUE_TYPE(pokemonDetailEvolutionTarget)

public:
    int speciesID = 0;
    QString name;
    QString cost;
    QString locked;
    bool canEvolve = false;

    friend bool operator==(const PokemonDetailEvolutionTarget&,
                           const PokemonDetailEvolutionTarget&) = default;
};

// The evolution and buddy card of an owned variant.
struct PokemonDetailEvolution {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString resources MEMBER resources)
    Q_PROPERTY(QString makeBuddy MEMBER makeBuddy)
    Q_PROPERTY(bool isBuddy MEMBER isBuddy)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QString evolve MEMBER evolve)
    Q_PROPERTY(QString confirm MEMBER confirm)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(QList<nimbrel::PokemonDetailEvolutionTarget> targets MEMBER targets)
    QML_VALUE_TYPE(pokemonDetailEvolution)

public:
    QString title;
    QString resources;
    QString makeBuddy;
    bool isBuddy = false;
    QString hint;
    QString evolve;
    QString confirm;
    QString cancel;
    QList<PokemonDetailEvolutionTarget> targets;

    friend bool operator==(const PokemonDetailEvolution&, const PokemonDetailEvolution&) = default;
};

// A label and its value: height, weight and the two catch counts.
struct PokemonDetailMetric {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    QML_VALUE_TYPE(pokemonDetailMetric)

public:
    QString label;
    QString value;

    friend bool operator==(const PokemonDetailMetric&, const PokemonDetailMetric&) = default;
};

// One base stat: its label, its share of 255 and its number.
struct PokemonDetailStat {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString value MEMBER value)
    QML_VALUE_TYPE(pokemonDetailStat)

public:
    QString label;
    double fraction = 0;
    QString value;

    friend bool operator==(const PokemonDetailStat&, const PokemonDetailStat&) = default;
};

// One mega form of the species and its stone.
struct PokemonDetailMegaForm {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString button MEMBER button)
    Q_PROPERTY(bool enabled MEMBER enabled)
    QML_VALUE_TYPE(pokemonDetailMegaForm)

public:
    QString id;
    QString name;
    QString state;
    QString button;
    bool enabled = false;

    friend bool operator==(const PokemonDetailMegaForm&, const PokemonDetailMegaForm&) = default;
};

// One member of the evolution line.
struct PokemonDetailFamilyMember {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(int depth MEMBER depth)
    Q_PROPERTY(bool owned MEMBER owned)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString condition MEMBER condition)
    Q_PROPERTY(QString number MEMBER number)
    QML_VALUE_TYPE(pokemonDetailFamilyMember)

public:
    int speciesID = 0;
    int depth = 0;
    bool owned = false;
    bool shiny = false;
    QString name;
    QString condition;
    QString number;

    friend bool operator==(const PokemonDetailFamilyMember&,
                           const PokemonDetailFamilyMember&) = default;
};

// Every section of the sheet.
struct PokemonDetailSheet {
    Q_GADGET
    // Header.
    Q_PROPERTY(QString back MEMBER back)
    Q_PROPERTY(bool showGiveShare MEMBER showGiveShare)
    Q_PROPERTY(bool giveEnabled MEMBER giveEnabled)
    Q_PROPERTY(QString give MEMBER give)
    Q_PROPERTY(QString giveHelp MEMBER giveHelp)
    Q_PROPERTY(QString share MEMBER share)
    Q_PROPERTY(QString numberLine MEMBER numberLine)
    // Summary.
    Q_PROPERTY(QString habitat MEMBER habitat)
    Q_PROPERTY(QString primaryType MEMBER primaryType)
    Q_PROPERTY(int rarity MEMBER rarity)
    Q_PROPERTY(QString rarityTitle MEMBER rarityTitle)
    Q_PROPERTY(QColor rarityTint MEMBER rarityTint)
    Q_PROPERTY(bool captured MEMBER captured)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QStringList types MEMBER types)
    Q_PROPERTY(QString habitatText MEMBER habitatText)
    Q_PROPERTY(bool hasOther MEMBER hasOther)
    Q_PROPERTY(QString otherTitle MEMBER otherTitle)
    // Where to look.
    Q_PROPERTY(bool hasHunt MEMBER hasHunt)
    Q_PROPERTY(nimbrel::PokemonDetailHunt hunt MEMBER hunt)
    // Evolution and buddy.
    Q_PROPERTY(bool hasEvolution MEMBER hasEvolution)
    Q_PROPERTY(nimbrel::PokemonDetailEvolution evolution MEMBER evolution)
    // Metrics, base stats and abilities.
    Q_PROPERTY(QList<nimbrel::PokemonDetailMetric> metrics MEMBER metrics)
    Q_PROPERTY(QString statsLabel MEMBER statsLabel)
    Q_PROPERTY(QList<nimbrel::PokemonDetailStat> stats MEMBER stats)
    Q_PROPERTY(QString abilitiesLabel MEMBER abilitiesLabel)
    Q_PROPERTY(QString abilities MEMBER abilities)
    Q_PROPERTY(QString hiddenNote MEMBER hiddenNote)
    Q_PROPERTY(QString catchChance MEMBER catchChance)
    Q_PROPERTY(QString total MEMBER total)
    // Mega forms and the evolution line.
    Q_PROPERTY(QString megaLabel MEMBER megaLabel)
    Q_PROPERTY(QList<nimbrel::PokemonDetailMegaForm> forms MEMBER forms)
    Q_PROPERTY(QString familyLabel MEMBER familyLabel)
    Q_PROPERTY(QList<nimbrel::PokemonDetailFamilyMember> family MEMBER family)
    // Catch dates.
    Q_PROPERTY(bool hasDates MEMBER hasDates)
    Q_PROPERTY(QString firstLabel MEMBER firstLabel)
    Q_PROPERTY(QString first MEMBER first)
    Q_PROPERTY(QString latestLabel MEMBER latestLabel)
    Q_PROPERTY(QString latest MEMBER latest)
    QML_VALUE_TYPE(pokemonDetailSheet)

public:
    QString back;
    bool showGiveShare = false;
    bool giveEnabled = false;
    QString give;
    QString giveHelp;
    QString share;
    QString numberLine;

    // What the habitat art draws: grassland and normal when the species names none.
    QString habitat = QStringLiteral("grassland");
    QString primaryType = QStringLiteral("normal");
    int rarity = 0; // PokemonRarity
    QString rarityTitle;
    QColor rarityTint = Qt::white;
    bool captured = false;
    QString name;
    QStringList types;
    QString habitatText;
    bool hasOther = false;
    QString otherTitle;

    bool hasHunt = false;
    PokemonDetailHunt hunt;

    bool hasEvolution = false;
    PokemonDetailEvolution evolution;

    QList<PokemonDetailMetric> metrics;
    QString statsLabel;
    QList<PokemonDetailStat> stats;
    QString abilitiesLabel;
    QString abilities;
    QString hiddenNote;
    QString catchChance;
    QString total;

    QString megaLabel;
    QList<PokemonDetailMegaForm> forms;
    QString familyLabel;
    QList<PokemonDetailFamilyMember> family;

    bool hasDates = false;
    QString firstLabel;
    QString first;
    QString latestLabel;
    QString latest;

    friend bool operator==(const PokemonDetailSheet&, const PokemonDetailSheet&) = default;
};

// The open share card's texts; all empty while no card is open.
struct PokemonDetailShare {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString cardTitle MEMBER cardTitle)
    Q_PROPERTY(QString filename MEMBER filename)
    Q_PROPERTY(QString copy MEMBER copy)
    Q_PROPERTY(QString save MEMBER save)
    // The outcome of the last copy or save, else the note about the card.
    Q_PROPERTY(QString notice MEMBER notice)
    QML_VALUE_TYPE(pokemonDetailShare)

public:
    QString title;
    QString cardTitle;
    QString filename;
    QString copy;
    QString save;
    QString notice;

    friend bool operator==(const PokemonDetailShare&, const PokemonDetailShare&) = default;
};

} // namespace nimbrel
