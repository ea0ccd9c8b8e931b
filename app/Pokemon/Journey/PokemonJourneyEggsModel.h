#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/Journey/PokemonJourneyModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The eggs page: what each card of the incubator shows and which button it offers.
namespace PokemonJourneyEggs {

enum class EggButton { hatch, incubating, incubate };

struct EggCard {
    Q_GADGET
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool ready MEMBER ready)
    Q_PROPERTY(QString buttonTitle MEMBER buttonTitle)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(bool enabled MEMBER enabled)
    QML_VALUE_TYPE(journeyEggCard)

public:
    QUuid id;
    QString title;       // mystery egg (5 catches) or rare egg (any other requirement)
    double fraction = 0; // caught ÷ required, not clamped
    QString caption;     // "3/5 Pokémon caught"
    bool ready = false;  // caught ≥ required: the egg wobbles and can hatch
    EggButton button = EggButton::incubate;
    QString buttonTitle;
    bool prominent = false; // only the hatch button
    bool enabled = false;   // the incubating button is the only disabled one

    // The id as the card's button sends it back, without braces.
    QString idText() const { return id.toString(QUuid::WithoutBraces); }

    bool operator==(const EggCard&) const = default;
};

// One card per egg of the bag, in stored order.
QList<EggCard> cards(const PokemonProgress& progress);

} // namespace PokemonJourneyEggs

// The eggs page's header: the incubator's title, the hatched count, the hint and the note
// for an empty bag.
struct PokemonJourneyEggsHeader {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString hatched MEMBER hatched)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(bool empty MEMBER empty)
    Q_PROPERTY(QString emptyText MEMBER emptyText)
    QML_VALUE_TYPE(journeyEggsHeader)

public:
    QString title;
    QString hatched;
    QString hint;
    bool empty = false;
    QString emptyText;

    bool operator==(const PokemonJourneyEggsHeader&) const = default;
};

// The eggs page for its QML: the header, the cards, and the two actions (put an egg into the
// incubator, hatch a ready egg). Reads the journey screen's store; `revision` follows the
// journey's. Main thread only.
class PokemonJourneyEggsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        nimbrel::PokemonJourneyModel* journey READ journey WRITE setJourney NOTIFY journeyChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonJourneyEggsModel(QObject* parent = nullptr);

    PokemonJourneyModel* journey() const { return m_journey; }
    void setJourney(PokemonJourneyModel* journey);
    int revision() const { return m_journey ? m_journey->revision() : 0; }

    Q_INVOKABLE nimbrel::PokemonJourneyEggsHeader header() const;
    // One card per egg of the bag, in stored order.
    Q_INVOKABLE QList<nimbrel::PokemonJourneyEggs::EggCard> eggs() const;
    // The card's button: hatches a ready egg, else moves the egg into the incubator.
    Q_INVOKABLE void press(const QString& eggID);

    void incubate(const QUuid& egg);
    void hatch(const QUuid& egg);

signals:
    void journeyChanged();
    void revisionChanged();

private:
    PokemonStore* store() const;

    QPointer<PokemonJourneyModel> m_journey;
};

} // namespace nimbrel
