#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the ball bag shows, as PokemonBallBagModel hands it to its QML: typed values, so
// that a view reading a name the model does not have fails when it loads. Every member's
// default is what the bag shows without a store.

// One row of the encounter and catch-rate card: the tier, its encounter share and the
// chance of a Poké, Great and Ultra Ball.
struct PokemonBalanceCardRow {
    Q_GADGET
    Q_PROPERTY(QStringList cells MEMBER cells)
    QML_VALUE_TYPE(pokemonBalanceCardRow)

public:
    QStringList cells;

    friend bool operator==(const PokemonBalanceCardRow&, const PokemonBalanceCardRow&) = default;
};

// The encounter and catch-rate card that closes the bag.
struct PokemonBalanceCard {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString terrain MEMBER terrain)
    // The column titles; the first, over the tiers, is empty.
    Q_PROPERTY(QStringList header MEMBER header)
    Q_PROPERTY(QList<nimbrel::PokemonBalanceCardRow> rows MEMBER rows)
    Q_PROPERTY(QString hint MEMBER hint)
    QML_VALUE_TYPE(pokemonBalanceCard)

public:
    QString title;
    QString terrain;
    QStringList header;
    QList<PokemonBalanceCardRow> rows;
    QString hint;

    friend bool operator==(const PokemonBalanceCard&, const PokemonBalanceCard&) = default;
};

// One ball of the stock.
struct PokemonBallBagStock {
    Q_GADGET
    Q_PROPERTY(int ball MEMBER ball)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString name MEMBER name)
    // "Selected", else what the ball does.
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool usable MEMBER usable)
    Q_PROPERTY(QString accessible MEMBER accessible)
    QML_VALUE_TYPE(pokemonBallBagStock)

public:
    int ball = 0; // PokemonBall
    QString count;
    QString name;
    QString line;
    bool selected = false;
    bool usable = false;
    QString accessible;

    friend bool operator==(const PokemonBallBagStock&, const PokemonBallBagStock&) = default;
};

// One donor of the exchange waiting for confirmation: the copies it gives up and those left.
struct PokemonBallBagReviewItem {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString remaining MEMBER remaining)
    QML_VALUE_TYPE(pokemonBallBagReviewItem)

public:
    int speciesID = 0;
    bool shiny = false;
    QString name;
    QString count;
    QString remaining;

    friend bool operator==(const PokemonBallBagReviewItem&,
                           const PokemonBallBagReviewItem&) = default;
};

// One ball the duplicates can be exchanged for.
struct PokemonBallBagOffer {
    Q_GADGET
    Q_PROPERTY(int ball MEMBER ball)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString rate MEMBER rate)
    Q_PROPERTY(bool chosen MEMBER chosen)
    QML_VALUE_TYPE(pokemonBallBagOffer)

public:
    int ball = 0; // PokemonBall
    QString name;
    QString rate;
    bool chosen = false;

    friend bool operator==(const PokemonBallBagOffer&, const PokemonBallBagOffer&) = default;
};

// One variant that can give copies up, and whether it is ticked.
struct PokemonBallBagDonor {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(bool ticked MEMBER ticked)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString rarity MEMBER rarity)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QString spare MEMBER spare)
    Q_PROPERTY(QString owned MEMBER owned)
    QML_VALUE_TYPE(pokemonBallBagDonor)

public:
    int speciesID = 0;
    bool shiny = false;
    bool ticked = false;
    QString name;
    QString rarity;
    QColor tint;
    QString spare;
    QString owned;

    friend bool operator==(const PokemonBallBagDonor&, const PokemonBallBagDonor&) = default;
};

// Everything the bag shows. While an exchange waits for confirmation the review members are
// set and the exchange controls' members keep their defaults; otherwise the other way round.
struct PokemonBallBagSheet {
    Q_GADGET
    Q_PROPERTY(QList<nimbrel::PokemonBallBagStock> inventory MEMBER inventory)
    Q_PROPERTY(QString hint MEMBER hint)
    // The last exchange's receipt; empty when there is none.
    Q_PROPERTY(QString receipt MEMBER receipt)
    Q_PROPERTY(bool confirming MEMBER confirming)
    Q_PROPERTY(QString keep MEMBER keep)
    Q_PROPERTY(QString cancel MEMBER cancel)
    Q_PROPERTY(nimbrel::PokemonBalanceCard balance MEMBER balance)
    // The review card.
    Q_PROPERTY(QString reviewTitle MEMBER reviewTitle)
    Q_PROPERTY(QList<nimbrel::PokemonBallBagReviewItem> items MEMBER items)
    Q_PROPERTY(int pendingBall MEMBER pendingBall)
    Q_PROPERTY(QString receive MEMBER receive)
    Q_PROPERTY(QString confirm MEMBER confirm)
    // The exchange controls.
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString selectedLine MEMBER selectedLine)
    Q_PROPERTY(QList<nimbrel::PokemonBallBagOffer> offers MEMBER offers)
    Q_PROPERTY(double batches MEMBER batches)
    Q_PROPERTY(double maximum MEMBER maximum)
    Q_PROPERTY(bool stepperEnabled MEMBER stepperEnabled)
    Q_PROPERTY(QString quantity MEMBER quantity)
    Q_PROPERTY(QString cost MEMBER cost)
    Q_PROPERTY(QString review MEMBER review)
    Q_PROPERTY(bool canReview MEMBER canReview)
    Q_PROPERTY(QString noDuplicates MEMBER noDuplicates)
    Q_PROPERTY(QList<nimbrel::PokemonBallBagDonor> donors MEMBER donors)
    QML_VALUE_TYPE(pokemonBallBagSheet)

public:
    QList<PokemonBallBagStock> inventory;
    QString hint;
    QString receipt;
    bool confirming = false;
    QString keep;
    QString cancel;
    PokemonBalanceCard balance;

    QString reviewTitle;
    QList<PokemonBallBagReviewItem> items;
    int pendingBall = 0; // PokemonBall
    QString receive;
    QString confirm;

    QString title;
    QString selectedLine;
    QList<PokemonBallBagOffer> offers;
    // The stepper's value and its upper bound, both at least 1.
    double batches = 1;
    double maximum = 1;
    bool stepperEnabled = false;
    QString quantity;
    QString cost;
    QString review;
    bool canReview = false;
    QString noDuplicates;
    QList<PokemonBallBagDonor> donors;

    friend bool operator==(const PokemonBallBagSheet&, const PokemonBallBagSheet&) = default;
};

} // namespace nimbrel
