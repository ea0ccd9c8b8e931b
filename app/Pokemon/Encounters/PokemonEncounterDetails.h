#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonGoals.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class PokemonStore;

// What the wild encounter's information panel and its right-click ball menu show, derived
// afresh from the store's encounter and record each time they are drawn.

struct PokemonBallChoice {
    Q_GADGET
    QML_VALUE_TYPE(pokemonBallChoice)
    Q_PROPERTY(int ball READ ballNumber)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString panelStock MEMBER panelStock)
    Q_PROPERTY(QString menuTitle MEMBER menuTitle)
    Q_PROPERTY(int percent MEMBER percent)
    Q_PROPERTY(bool usable MEMBER usable)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)

public:
    PokemonBall ball = PokemonBall::poke;
    QString name;         // the same in every language
    QString panelStock;   // "∞", "×3"
    QString menuTitle;    // "Great Ball · 3 · 47%"
    int percent = 0;      // the catch chance, rounded half away from zero
    bool usable = false;  // a Poké Ball, or one in stock
    bool enabled = false; // usable while the Pokémon waits
    double opacity = 1;   // 0.35 without stock
    QString accessibleName;

    int ballNumber() const { return int(ball); }

    friend bool operator==(const PokemonBallChoice&, const PokemonBallChoice&) = default;
};

struct PokemonBerryChoice {
    Q_GADGET
    QML_VALUE_TYPE(pokemonBerryChoice)
    Q_PROPERTY(int berry READ berryNumber)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString hint MEMBER hint)

public:
    std::optional<PokemonBerry> berry; // none: "No Berry"
    QString title;                     // "No Berry", "Razz ×3"
    bool prominent = false;            // the encounter's choice
    bool enabled = true;
    QString hint;

    // The berry's number, -1 for none.
    int berryNumber() const { return berry ? int(*berry) : -1; }

    friend bool operator==(const PokemonBerryChoice&, const PokemonBerryChoice&) = default;
};

struct PokemonEncounterDetails {
    Q_GADGET
    QML_VALUE_TYPE(pokemonEncounterDetails)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(bool stone MEMBER stone)
    Q_PROPERTY(bool waiting MEMBER waiting)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString types MEMBER types)
    Q_PROPERTY(QString rarityTitle MEMBER rarityTitle)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(bool legendaryLine MEMBER legendaryLine)
    Q_PROPERTY(QString legendaryText MEMBER legendaryText)
    Q_PROPERTY(QString terrainTitle MEMBER terrainTitle)
    Q_PROPERTY(QString terrainSymbol MEMBER terrainSymbol)
    Q_PROPERTY(QColor biomeColor MEMBER biomeColor)
    Q_PROPERTY(QString chooseThrow MEMBER chooseThrow)
    Q_PROPERTY(QList<nimbrel::PokemonBallChoice> balls MEMBER balls)
    Q_PROPERTY(bool showBerries MEMBER showBerries)
    Q_PROPERTY(QList<nimbrel::PokemonBerryChoice> berries MEMBER berries)
    Q_PROPERTY(QString berryHint MEMBER berryHint)
    Q_PROPERTY(bool masterHint MEMBER masterHint)
    Q_PROPERTY(QString masterText MEMBER masterText)
    Q_PROPERTY(QString hoverText MEMBER hoverText)

public:
    bool shown = false; // an encounter of a known species
    bool stone = false;
    bool waiting = false;
    QString name;
    QString types; // "Fire · Flying"
    QString rarityTitle;
    QColor tint;
    bool legendaryLine = false; // a shiny legendary
    QString legendaryText;
    QString terrainTitle;
    QString terrainSymbol;
    QColor biomeColor;
    QString chooseThrow;
    QList<PokemonBallChoice> balls;
    bool showBerries = false;
    QList<PokemonBerryChoice> berries;
    QString berryHint;
    bool masterHint = false;
    QString masterText;
    QString hoverText;

    friend bool operator==(const PokemonEncounterDetails&,
                           const PokemonEncounterDetails&) = default;
};

struct PokemonBallMenu {
    Q_GADGET
    QML_VALUE_TYPE(pokemonBallMenu)
    Q_PROPERTY(bool empty MEMBER empty)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<nimbrel::PokemonBallChoice> balls MEMBER balls)

public:
    bool empty = true;
    QString header; // "Pikachu · Common"; empty for an unknown species
    QString title;  // "CHOOSE A BALL TO THROW"
    QList<PokemonBallChoice> balls;

    friend bool operator==(const PokemonBallMenu&, const PokemonBallMenu&) = default;
};

// The short hint of a berry's effect, in the interface language.
QString berryHint(PokemonBerry berry);
QString berryName(PokemonBerry berry);
QString rarityTitle(PokemonRarity rarity);
QColor biomeColor(PokemonBiome biome);

PokemonEncounterDetails encounterDetails(const PokemonStore& store);
PokemonBallMenu ballMenu(const PokemonStore& store);
// What the wild Pokémon on the desktop tells assistive technology it is, and the hint its hover
// panel ends with: a mega stone says "pokemon.collectStone" in both; a Pokémon says
// "pokemon.catch" and hints "pokemon.hoverCatch". Empty without an encounter.
QString encounterAccessibleName(const PokemonStore& store);
QString encounterHoverText(const PokemonStore& store);

} // namespace nimbrel
