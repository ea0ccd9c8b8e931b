/*
 * Carries a finished snapshot of the goal bar from the C++ model to QML as a value type.
 * PokemonGoalBarModel::view() fills a new one on each call, and QML reads the members through the
 * properties, so nothing here computes or refers back to the store.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Everything the goal bar shows: the tracked album, its status slot, the album lure and the
// berries. Without a store nothing is tracked and every text is empty.
struct PokemonGoalBarInfo {
    Q_GADGET
    Q_PROPERTY(bool tracked MEMBER tracked)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString prompt MEMBER prompt)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(bool complete MEMBER complete)
    Q_PROPERTY(bool goToVisible MEMBER goToVisible)
    Q_PROPERTY(bool claimVisible MEMBER claimVisible)
    Q_PROPERTY(QString claimTitle MEMBER claimTitle)
    Q_PROPERTY(QString goToTitle MEMBER goToTitle)
    Q_PROPERTY(bool lureRunning MEMBER lureRunning)
    Q_PROPERTY(QString lureText MEMBER lureText)
    Q_PROPERTY(QString lureHelp MEMBER lureHelp)
    Q_PROPERTY(QString stopTitle MEMBER stopTitle)
    Q_PROPERTY(QString stopHelp MEMBER stopHelp)
    Q_PROPERTY(QString useTitle MEMBER useTitle)
    Q_PROPERTY(QString useHelp MEMBER useHelp)
    Q_PROPERTY(bool useEnabled MEMBER useEnabled)
    Q_PROPERTY(QString berries MEMBER berries)
    Q_PROPERTY(QString berriesLabel MEMBER berriesLabel)
    QML_VALUE_TYPE(goalBarInfo)

public:
    bool tracked = false;
    QString title;
    QString count; // "3/8"
    QString prompt;
    // Holds 0 for none, 1 for complete, 2 for unlock and 3 for goTo.
    int status = 0; // PokemonGoalStatus
    QString statusText;
    bool complete = false;
    bool goToVisible = false;
    // Narrower than `complete`: it turns false once the album's reward is claimed.
    bool claimVisible = false;
    QString claimTitle;
    // May hold text while `goToVisible` is false, since a terrain can be suggested although the
    // present one already matches.
    QString goToTitle;
    bool lureRunning = false;
    QString lureText;
    QString lureHelp;
    QString stopTitle;
    QString stopHelp;
    QString useTitle;
    QString useHelp;
    bool useEnabled = false;
    QString berries; // "4 ●"
    QString berriesLabel;

    // Compares member by member, so a newly added field is included without a change here.
    bool operator==(const PokemonGoalBarInfo&) const = default;
};

} // namespace nimbrel
