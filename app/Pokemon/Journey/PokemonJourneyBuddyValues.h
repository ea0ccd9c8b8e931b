#pragma once

#include "app/Pokemon/Journey/PokemonJourneyValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Everything the buddy page shows. While choosing (no buddy yet, or the player changes it)
// only `choosing` and `chooseTitle` are set; the rest keeps the defaults the scene draws
// without a buddy.
struct PokemonJourneyBuddyInfo {
    Q_GADGET
    Q_PROPERTY(bool choosing MEMBER choosing)
    Q_PROPERTY(QString chooseTitle MEMBER chooseTitle)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(nimbrel::PokemonJourneyIdentity buddy MEMBER buddy)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString hearts MEMBER hearts)
    Q_PROPERTY(QString rankTitle MEMBER rankTitle)
    Q_PROPERTY(QString rankIcon MEMBER rankIcon)
    Q_PROPERTY(int rarity MEMBER rarity)
    Q_PROPERTY(int seed MEMBER seed)
    Q_PROPERTY(QString habitat MEMBER habitat)
    Q_PROPERTY(QString primaryType MEMBER primaryType)
    Q_PROPERTY(QString decoration MEMBER decoration)
    Q_PROPERTY(bool reaction MEMBER reaction)
    Q_PROPERTY(bool bump MEMBER bump)
    Q_PROPERTY(QString changeTitle MEMBER changeTitle)
    Q_PROPERTY(QString petTitle MEMBER petTitle)
    Q_PROPERTY(bool petEnabled MEMBER petEnabled)
    Q_PROPERTY(QString feedTitle MEMBER feedTitle)
    Q_PROPERTY(bool feedEnabled MEMBER feedEnabled)
    Q_PROPERTY(QString nicknamePlaceholder MEMBER nicknamePlaceholder)
    Q_PROPERTY(QString saveTitle MEMBER saveTitle)
    Q_PROPERTY(QString giftTitle MEMBER giftTitle)
    Q_PROPERTY(QString giftCountdown MEMBER giftCountdown)
    Q_PROPERTY(QString claimTitle MEMBER claimTitle)
    Q_PROPERTY(bool claimEnabled MEMBER claimEnabled)
    Q_PROPERTY(QString hint MEMBER hint)
    QML_VALUE_TYPE(journeyBuddyInfo)

public:
    bool choosing = true;
    QString chooseTitle;
    int speciesID = 0;
    bool shiny = false;
    PokemonJourneyIdentity buddy; // speciesID 0 without a buddy
    QString name;
    QString hearts;
    QString rankTitle;
    QString rankIcon = QStringLiteral("heart.fill"); // the rank symbol of the reaction
    int rarity = 0;                                  // PokemonRarity
    int seed = 0;
    QString habitat = QStringLiteral("forest");
    QString primaryType = QStringLiteral("grass");
    QString decoration = QStringLiteral("leaf.fill");
    bool reaction = false; // the rank symbol shows
    bool bump = false;     // the sprite grows
    QString changeTitle;
    QString petTitle;
    bool petEnabled = false;
    QString feedTitle;
    bool feedEnabled = false;
    QString nicknamePlaceholder;
    QString saveTitle;
    QString giftTitle;
    QString giftCountdown; // "" when none shows
    QString claimTitle;
    bool claimEnabled = false;
    QString hint;

    bool operator==(const PokemonJourneyBuddyInfo&) const = default;
};

} // namespace nimbrel
