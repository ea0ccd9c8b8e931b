#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// One album card's header on the albums page.
struct PokemonAlbumHeader {
    Q_GADGET
    Q_PROPERTY(int album MEMBER album)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool tracked MEMBER tracked)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(bool open MEMBER open)
    QML_VALUE_TYPE(albumHeader)

public:
    int album = 0; // PokemonAlbum
    QString title;
    QString symbol;
    bool tracked = false;
    QString count; // "3/8"
    double fraction = 0;
    bool open = false;

    bool operator==(const PokemonAlbumHeader&) const = default;
};

// One species of an open card's grid.
struct PokemonAlbumCell {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mark MEMBER mark)
    Q_PROPERTY(bool owned MEMBER owned)
    Q_PROPERTY(bool selected MEMBER selected)
    QML_VALUE_TYPE(albumCell)

public:
    int speciesID = 0;
    QString name;
    QString mark; // PokemonAlbums::statusMark
    bool owned = false;
    bool selected = false; // its hint shows

    bool operator==(const PokemonAlbumCell&) const = default;
};

// A terrain the hinted species can appear in, as its button.
struct PokemonAlbumHintTerrain {
    Q_GADGET
    Q_PROPERTY(int terrain MEMBER terrain)
    Q_PROPERTY(QString title MEMBER title)
    QML_VALUE_TYPE(albumHintTerrain)

public:
    int terrain = 0; // PokemonTerrain
    QString title;

    bool operator==(const PokemonAlbumHintTerrain&) const = default;
};

// The tapped species' hint: where it appears (or the generation that is still locked) and
// how it evolves.
struct PokemonAlbumHint {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QList<nimbrel::PokemonAlbumHintTerrain> terrains MEMBER terrains)
    Q_PROPERTY(QString evolution MEMBER evolution)
    QML_VALUE_TYPE(albumHint)

public:
    bool shown = false;
    bool locked = false;
    QString text;
    QList<PokemonAlbumHintTerrain> terrains; // none while locked
    QString evolution;                       // "" when it evolves from nothing known

    bool operator==(const PokemonAlbumHint&) const = default;
};

// The album's reward with its preview picture.
struct PokemonAlbumReward {
    Q_GADGET
    Q_PROPERTY(QString habitat MEMBER habitat)
    Q_PROPERTY(QString primaryType MEMBER primaryType)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString title MEMBER title)
    QML_VALUE_TYPE(albumReward)

public:
    QString habitat = QStringLiteral("grassland");
    QString primaryType = QStringLiteral("normal");
    QString symbol = QStringLiteral("gift.fill");
    QString title;

    bool operator==(const PokemonAlbumReward&) const = default;
};

// An open card's buttons: track, hunt, and claim or use.
struct PokemonAlbumActions {
    Q_GADGET
    Q_PROPERTY(bool showTrack MEMBER showTrack)
    Q_PROPERTY(QString trackText MEMBER trackText)
    Q_PROPERTY(bool trackProminent MEMBER trackProminent)
    Q_PROPERTY(bool showHunt MEMBER showHunt)
    Q_PROPERTY(QString huntText MEMBER huntText)
    Q_PROPERTY(bool claimed MEMBER claimed)
    Q_PROPERTY(QString useText MEMBER useText)
    Q_PROPERTY(bool useEnabled MEMBER useEnabled)
    Q_PROPERTY(QString claimText MEMBER claimText)
    Q_PROPERTY(bool claimEnabled MEMBER claimEnabled)
    QML_VALUE_TYPE(albumActions)

public:
    bool showTrack = false;
    QString trackText;
    bool trackProminent = false;
    bool showHunt = false;
    QString huntText;
    bool claimed = false;
    QString useText;
    bool useEnabled = false;
    QString claimText;
    bool claimEnabled = false;

    bool operator==(const PokemonAlbumActions&) const = default;
};

// The open part of an album card; the defaults for a closed card.
struct PokemonAlbumCard {
    Q_GADGET
    Q_PROPERTY(QList<nimbrel::PokemonAlbumCell> cells MEMBER cells)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(nimbrel::PokemonAlbumHint hint MEMBER hint)
    Q_PROPERTY(nimbrel::PokemonAlbumReward reward MEMBER reward)
    Q_PROPERTY(nimbrel::PokemonAlbumActions actions MEMBER actions)
    QML_VALUE_TYPE(albumCard)

public:
    QList<PokemonAlbumCell> cells;
    QString help;
    PokemonAlbumHint hint;
    PokemonAlbumReward reward;
    PokemonAlbumActions actions;

    bool operator==(const PokemonAlbumCard&) const = default;
};

} // namespace nimbrel
