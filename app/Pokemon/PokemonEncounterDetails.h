#pragma once

#include "PokemonKit/PokemonAdventure.h"
#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonGoals.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace nimbrel {

class PokemonStore;

// What the wild encounter's information panel and its right-click ball menu show, derived
// afresh from the store's encounter and record each time they are drawn.

struct PokemonBallChoice {
    PokemonBall ball = PokemonBall::poke;
    QString name;         // the same in every language
    QString panelStock;   // "∞", "×3"
    QString menuTitle;    // "Great Ball · 3 · 47%"
    int percent = 0;      // the catch chance, rounded half away from zero
    bool usable = false;  // a Poké Ball, or one in stock
    bool enabled = false; // usable while the Pokémon waits
    double opacity = 1;   // 0.35 without stock
    QString accessibleName;
};

struct PokemonBerryChoice {
    std::optional<PokemonBerry> berry; // none: "No Berry"
    QString title;                     // "No Berry", "Razz ×3"
    bool prominent = false;            // the encounter's choice
    bool enabled = true;
    QString hint;
};

struct PokemonEncounterDetails {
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
};

struct PokemonBallMenu {
    bool empty = true;
    QString header; // "Pikachu · Common"; empty for an unknown species
    QString title;  // "CHOOSE A BALL TO THROW"
    QList<PokemonBallChoice> balls;
};

// The short hint of a berry's effect, in the interface language.
QString berryHint(PokemonBerry berry);
QString berryName(PokemonBerry berry);
QString rarityTitle(PokemonRarity rarity);
QColor biomeColor(PokemonBiome biome);

PokemonEncounterDetails encounterDetails(const PokemonStore& store);
PokemonBallMenu ballMenu(const PokemonStore& store);

QVariantMap toVariant(const PokemonEncounterDetails& details);
QVariantMap toVariant(const PokemonBallMenu& menu);

} // namespace nimbrel
