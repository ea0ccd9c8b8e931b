#pragma once

#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/PokemonJourneyModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The eggs page: what each card of the incubator shows and which button it offers.
namespace PokemonJourneyEggs {

enum class EggButton { hatch, incubating, incubate };

struct EggCard {
    QUuid id;
    QString title;   // mystery egg (5 catches) or rare egg (any other requirement)
    double fraction; // caught ÷ required, not clamped
    QString caption; // "3/5 Pokémon caught"
    bool ready;      // caught ≥ required: the egg wobbles and can hatch
    EggButton button;
    QString buttonTitle;
    bool prominent; // only the hatch button
    bool enabled;   // the incubating button is the only disabled one
};

// One card per egg of the bag, in stored order.
QList<EggCard> cards(const PokemonProgress& progress);

} // namespace PokemonJourneyEggs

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

    // {title, hatched, hint, empty, emptyText}
    Q_INVOKABLE QVariantMap header() const;
    // [{id, title, fraction, caption, ready, buttonTitle, prominent, enabled}]
    Q_INVOKABLE QVariantList eggs() const;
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
