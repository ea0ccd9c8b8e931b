#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the celebration card shows; `present` is false when nothing is celebrated.
struct PokemonCelebrationInfo {
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int rarity MEMBER rarity)
    Q_PROPERTY(int seed MEMBER seed)
    Q_PROPERTY(bool fromEgg MEMBER fromEgg)
    Q_PROPERTY(QString continueTitle MEMBER continueTitle)
    QML_VALUE_TYPE(celebrationInfo)

public:
    bool present = false;
    int speciesID = 0;
    bool shiny = false;
    QString title;
    QString name;   // "✦ Shiny " leads a shiny one's
    int rarity = 0; // PokemonRarity
    int seed = 0;
    bool fromEgg = false;
    QString continueTitle;

    bool operator==(const PokemonCelebrationInfo&) const = default;
};

} // namespace nimbrel
