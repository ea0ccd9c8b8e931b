#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the buddy milestones card shows; without a Pokémon every text is empty.
struct PokemonBuddyMilestonesInfo {
    Q_GADGET
    Q_PROPERTY(QString rankTitle MEMBER rankTitle)
    Q_PROPERTY(QString rankIcon MEMBER rankIcon)
    Q_PROPERTY(bool hasReward MEMBER hasReward)
    Q_PROPERTY(QString claimTitle MEMBER claimTitle)
    Q_PROPERTY(bool hasNext MEMBER hasNext)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString nextText MEMBER nextText)
    Q_PROPERTY(QString note MEMBER note)
    QML_VALUE_TYPE(buddyMilestonesInfo)

public:
    QString rankTitle;
    QString rankIcon = QStringLiteral("heart.fill");
    // The lowest reached milestone not yet claimed.
    bool hasReward = false;
    QString claimTitle;
    // Below the best rank: the way to the next one.
    bool hasNext = false;
    QString nextText; // "12/30 ♥ · Great buddy"
    double fraction = 0;
    QString note;

    bool operator==(const PokemonBuddyMilestonesInfo&) const = default;
};

} // namespace nimbrel
