/*
 * Carries the Pokédex screen's state from C++ to QML as plain data: each struct is a gadget
 * registered as a QML value type, its properties bound straight to its fields. None of them
 * computes anything, so texts, shares and flags must be worked out before a struct is filled.
 * Smaller structs nest by value in larger ones, such as chips and a summary in the collection's
 * frame or tiles in the shelf. Gadgets have no change signals, so new data reaches a view by
 * replacing the whole value, and the member-by-member equality tells whether a replacement
 * differs.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// What the Pokédex screen shows, as PokemonDexModel hands it to its QML: typed values, so
// that a view reading a name the model does not have fails when it loads. Every member's
// default is what the screen shows without a store.

// --- Frame -----------------------------------------------------------------------------------

struct PokemonDexHeader {
    // Q_GADGET leaves the access level at private, so the public: further down is needed even in a
    // struct; without it the code that fills the fields could not reach them.
    Q_GADGET
    Q_PROPERTY(QString counter MEMBER counter)
    Q_PROPERTY(QString giftTip MEMBER giftTip)
    Q_PROPERTY(bool giftProminent MEMBER giftProminent)
    QML_VALUE_TYPE(pokemonDexHeader)

public:
    QString counter;
    QString giftTip;
    bool giftProminent = false;

    // Defaulted, so a field added later joins the comparison by itself. A handwritten version
    // could miss it and call two different headers equal.
    friend bool operator==(const PokemonDexHeader&, const PokemonDexHeader&) = default;
};

// One chip of the section switcher.
struct PokemonDexSectionChip {
    Q_GADGET
    Q_PROPERTY(int section MEMBER section)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool showTitle MEMBER showTitle)
    Q_PROPERTY(bool current MEMBER current)
    QML_VALUE_TYPE(pokemonDexSectionChip)

public:
    // The enum travels as its number, the form PokemonDexNavigation's section property reads and
    // writes: 0 is the collection, 2 the stones, 5 the journey. Inserting a section before others
    // shifts the numbers after it.
    int section = 0; // PokemonDexSection
    QString symbol;
    QString title;
    bool showTitle = false;
    bool current = false;

    friend bool operator==(const PokemonDexSectionChip&, const PokemonDexSectionChip&) = default;
};

struct PokemonDexFooter {
    Q_GADGET
    // Whether a wild encounter is shown; `name` and `phase` describe it, `place` otherwise.
    Q_PROPERTY(bool encounter MEMBER encounter)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString phase MEMBER phase)
    Q_PROPERTY(QString place MEMBER place)
    Q_PROPERTY(int ball MEMBER ball)
    Q_PROPERTY(QString ballName MEMBER ballName)
    Q_PROPERTY(QString ballStock MEMBER ballStock)
    Q_PROPERTY(QString ballTip MEMBER ballTip)
    Q_PROPERTY(QString shiny MEMBER shiny)
    QML_VALUE_TYPE(pokemonDexFooter)

public:
    // Nothing in the struct ties the texts to this flag, so it has to be set together with the
    // ones it selects: true with name and phase, false with place.
    bool encounter = false;
    QString name;
    QString phase;
    QString place;
    int ball = 0; // PokemonBall
    QString ballName;
    QString ballStock;
    QString ballTip;
    QString shiny;

    friend bool operator==(const PokemonDexFooter&, const PokemonDexFooter&) = default;
};

// --- Collection ------------------------------------------------------------------------------

struct PokemonDexGenerationChip {
    Q_GADGET
    Q_PROPERTY(int generation MEMBER generation)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(bool chosen MEMBER chosen)
    QML_VALUE_TYPE(pokemonDexGenerationChip)

public:
    // 0 until filled, while PokemonDexNavigation starts at generation 1, so a default chip does
    // not stand for the navigation's first choice.
    int generation = 0;
    QString label;
    // Independent of chosen: the struct allows a chip that is both, and PokemonDexCollectionInfo
    // has its own locked flag with a title and a rule to show.
    bool locked = false;
    bool chosen = false;

    friend bool operator==(const PokemonDexGenerationChip&,
                           const PokemonDexGenerationChip&) = default;
};

// The chosen generation's status line, count and track.
struct PokemonDexSummary {
    Q_GADGET
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(double fraction MEMBER fraction)
    QML_VALUE_TYPE(pokemonDexSummary)

public:
    QString status;
    QString count;
    // Equality compares this exactly, without a tolerance: 0.1 + 0.2 and 0.3 count as different.
    // Computing it the same way each time keeps an unchanged summary equal.
    double fraction = 0;

    friend bool operator==(const PokemonDexSummary&, const PokemonDexSummary&) = default;
};

struct PokemonDexFilterChip {
    Q_GADGET
    Q_PROPERTY(int filter MEMBER filter)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool current MEMBER current)
    QML_VALUE_TYPE(pokemonDexFilterChip)

public:
    int filter = 0; // PokemonDex::Filter
    QString label;
    bool current = false;

    friend bool operator==(const PokemonDexFilterChip&, const PokemonDexFilterChip&) = default;
};

// The collection section around its grid.
struct PokemonDexCollectionInfo {
    Q_GADGET
    Q_PROPERTY(QList<nimbrel::PokemonDexGenerationChip> generations MEMBER generations)
    Q_PROPERTY(nimbrel::PokemonDexSummary summary MEMBER summary)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(QString lockTitle MEMBER lockTitle)
    Q_PROPERTY(QString lockRule MEMBER lockRule)
    // The pinned hunt target's number; 0 for none.
    Q_PROPERTY(int target MEMBER target)
    Q_PROPERTY(QString targetText MEMBER targetText)
    Q_PROPERTY(QList<nimbrel::PokemonDexFilterChip> filters MEMBER filters)
    Q_PROPERTY(QString searchPlaceholder MEMBER searchPlaceholder)
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    // Changes with the generation, the filter and the search: the grid starts at the top.
    Q_PROPERTY(QString scrollKey MEMBER scrollKey)
    QML_VALUE_TYPE(pokemonDexCollectionInfo)

public:
    // The element type must be complete and have its own operator== for this struct's defaulted
    // comparison to work, which is why the chips are declared first.
    QList<PokemonDexGenerationChip> generations;
    PokemonDexSummary summary;
    bool locked = false;
    QString lockTitle;
    QString lockRule;
    // Only a number, with no shiny flag beside it, unlike PokemonDexEntry; which variant is meant
    // cannot be read from here.
    int target = 0;
    QString targetText;
    QList<PokemonDexFilterChip> filters;
    QString searchPlaceholder;
    QString emptyText;
    QString scrollKey;

    // Lists compare element by element and in order, and scrollKey counts too. If a new search
    // leaves the chips and texts as they were, the changed key alone still makes the two values
    // unequal.
    friend bool operator==(const PokemonDexCollectionInfo&,
                           const PokemonDexCollectionInfo&) = default;
};

// One variant of the grid.
struct PokemonDexEntry {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    // PokemonIdentity::id(): "25", "25-shiny".
    Q_PROPERTY(QString key MEMBER key)
    QML_VALUE_TYPE(pokemonDexEntry)

public:
    // Together with shiny this gives the two arguments of PokemonDexNavigation::select. The number
    // alone is ambiguous: 25 with false and 25 with true are two entries, told apart by key.
    int speciesID = 0;
    bool shiny = false;
    QString key;

    friend bool operator==(const PokemonDexEntry&, const PokemonDexEntry&) = default;
};

// One card of the grid.
struct PokemonDexCardInfo {
    Q_GADGET
    Q_PROPERTY(bool caught MEMBER caught)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(bool mega MEMBER mega)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(int rarity MEMBER rarity)
    Q_PROPERTY(QString rarityTitle MEMBER rarityTitle)
    Q_PROPERTY(QColor tint MEMBER tint)
    Q_PROPERTY(QString help MEMBER help)
    QML_VALUE_TYPE(pokemonDexCardInfo)

public:
    bool caught = false;
    QString number;
    bool shiny = false;
    bool mega = false;
    QString name;
    QString count;
    int rarity = 0; // PokemonRarity
    QString rarityTitle;
    // Set explicitly because a default-constructed QColor is invalid, with black components,
    // rather than white.
    QColor tint = Qt::white;
    QString help;

    friend bool operator==(const PokemonDexCardInfo&, const PokemonDexCardInfo&) = default;
};

// --- History, stones, statistics -------------------------------------------------------------

struct PokemonDexHistoryRow {
    Q_GADGET
    Q_PROPERTY(int speciesID MEMBER speciesID)
    Q_PROPERTY(bool shiny MEMBER shiny)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    // The latest catch's day.
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString count MEMBER count)
    QML_VALUE_TYPE(pokemonDexHistoryRow)

public:
    int speciesID = 0;
    bool shiny = false;
    QString key;
    QString name;
    // Text for display, which need not sort by time; rows have to be put in order before their
    // dates are formatted.
    QString date;
    QString count;

    friend bool operator==(const PokemonDexHistoryRow&, const PokemonDexHistoryRow&) = default;
};

struct PokemonDexStoneTile {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool owned MEMBER owned)
    Q_PROPERTY(QString status MEMBER status)
    QML_VALUE_TYPE(pokemonDexStoneTile)

public:
    QString id;
    QString name;
    // The state as a flag, with status as its wording; both must be set together, since neither is
    // derived from the other here.
    bool owned = false;
    QString status;

    friend bool operator==(const PokemonDexStoneTile&, const PokemonDexStoneTile&) = default;
};

// The Mega Stone shelf.
struct PokemonDexStoneShelf {
    Q_GADGET
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<nimbrel::PokemonDexStoneTile> tiles MEMBER tiles)
    QML_VALUE_TYPE(pokemonDexStoneShelf)

public:
    QString line;
    QString note;
    // The order is part of the value: the same tiles in another order make the shelves unequal.
    QList<PokemonDexStoneTile> tiles;

    friend bool operator==(const PokemonDexStoneShelf&, const PokemonDexStoneShelf&) = default;
};

struct PokemonDexStatisticTile {
    Q_GADGET
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    QML_VALUE_TYPE(pokemonDexStatisticTile)

public:
    // Text rather than a number, so one tile type can hold a count, a share or a name alike.
    QString value;
    QString label;

    friend bool operator==(const PokemonDexStatisticTile&,
                           const PokemonDexStatisticTile&) = default;
};

// One generation's row of the statistics: its share caught and "owned/total".
struct PokemonDexGenerationRow {
    Q_GADGET
    Q_PROPERTY(int generation MEMBER generation)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString text MEMBER text)
    QML_VALUE_TYPE(pokemonDexGenerationRow)

public:
    int generation = 0;
    QString label;
    // With 38 of 151 caught this is about 0.25, beside the text "38/151". A total of 0 has to be
    // handled before dividing: 0.0/0.0 gives NaN, which is not even equal to itself, so such a row
    // would differ from its own copy.
    double fraction = 0;
    QString text;

    friend bool operator==(const PokemonDexGenerationRow&,
                           const PokemonDexGenerationRow&) = default;
};

struct PokemonDexStatisticsInfo {
    Q_GADGET
    Q_PROPERTY(QList<nimbrel::PokemonDexStatisticTile> tiles MEMBER tiles)
    Q_PROPERTY(QList<nimbrel::PokemonDexGenerationRow> generations MEMBER generations)
    QML_VALUE_TYPE(pokemonDexStatisticsInfo)

public:
    QList<PokemonDexStatisticTile> tiles;
    QList<PokemonDexGenerationRow> generations;

    // Reaches down through both lists, so one changed tile text or one row's fraction makes the
    // whole statistics value unequal.
    friend bool operator==(const PokemonDexStatisticsInfo&,
                           const PokemonDexStatisticsInfo&) = default;
};

} // namespace nimbrel
