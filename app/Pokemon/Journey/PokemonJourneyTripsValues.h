#pragma once

#include "app/Pokemon/Journey/PokemonJourneyValues.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// One cell of the trips page's destination grid.
struct PokemonJourneyDestination {
    Q_GADGET
    Q_PROPERTY(int biome MEMBER biome)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString types MEMBER types)
    Q_PROPERTY(QString hours MEMBER hours)
    Q_PROPERTY(bool chosen MEMBER chosen)
    QML_VALUE_TYPE(journeyDestination)

public:
    int biome = 0; // PokemonBiome
    QString title;
    QString symbol;
    QColor color;
    QString types; // "bug · fairy · grass"
    QString hours; // "2 h"
    bool chosen = false;

    bool operator==(const PokemonJourneyDestination&) const = default;
};

// The trips page while planning: whether a trip is under way, the hint and the destinations.
struct PokemonJourneyTripPlan {
    Q_GADGET
    Q_PROPERTY(bool running MEMBER running)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QList<nimbrel::PokemonJourneyDestination> destinations MEMBER destinations)
    QML_VALUE_TYPE(journeyTripPlan)

public:
    bool running = false;
    QString hint;
    QList<PokemonJourneyDestination> destinations;

    bool operator==(const PokemonJourneyTripPlan&) const = default;
};

// The trip under way: its team, region, progress, countdown and claim. Without a trip it
// keeps the defaults (the forest's symbol, white).
struct PokemonJourneyTripInfo {
    Q_GADGET
    Q_PROPERTY(QList<nimbrel::PokemonJourneyIdentity> party MEMBER party)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString bonus MEMBER bonus)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(bool back MEMBER back)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString countdown MEMBER countdown)
    Q_PROPERTY(QString claim MEMBER claim)
    Q_PROPERTY(bool claimEnabled MEMBER claimEnabled)
    Q_PROPERTY(bool eggsFull MEMBER eggsFull)
    Q_PROPERTY(QString note MEMBER note)
    QML_VALUE_TYPE(journeyTripInfo)

public:
    QList<PokemonJourneyIdentity> party;
    QString title;
    QString symbol = QStringLiteral("tree.fill");
    QColor color = QColor(Qt::white);
    QString bonus;
    double fraction = 0;
    bool back = false;
    QString status;
    QString countdown; // "" once back
    QString claim;
    bool claimEnabled = false;
    bool eggsFull = false;
    QString note;

    bool operator==(const PokemonJourneyTripInfo&) const = default;
};

// The fork waiting after a claimed trip; `shown` is false when none waits.
struct PokemonTripChoiceInfo {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QString safe MEMBER safe)
    Q_PROPERTY(QString explore MEMBER explore)
    Q_PROPERTY(bool canExplore MEMBER canExplore)
    Q_PROPERTY(QString warning MEMBER warning)
    QML_VALUE_TYPE(tripChoiceInfo)

public:
    bool shown = false;
    QString id; // without braces
    QString title;
    QString symbol = QStringLiteral("signpost.right.fill");
    QString explanation;
    QString safe;
    QString explore;
    bool canExplore = false;
    QString warning;

    bool operator==(const PokemonTripChoiceInfo&) const = default;
};

} // namespace nimbrel
