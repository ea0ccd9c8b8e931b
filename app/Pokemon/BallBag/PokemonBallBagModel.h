#pragma once

#include "PokemonKit/PokemonBall.h"
#include "PokemonKit/PokemonProgress.h"
#include "app/Pokemon/BallBag/PokemonBallBagValues.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

class PokemonStore;

// The encounter and catch-rate card that closes the bag: title, terrain line, header, one row
// per tier (name, encounter share, Poké, Great, Ultra) and the hint.
PokemonBalanceCard balanceCard(const PokemonStore& store);

// The ball bag's state: the ticked donors, the offer, the batch count, the frozen exchange
// waiting for confirmation and the last receipt. Everything else (eligible donors, spare
// count, maximum batches, the plan) is derived from the store's record whenever it is read.
class PokemonBallBagModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Everything the bag shows, in the interface language.
    Q_PROPERTY(nimbrel::PokemonBallBagSheet view READ view NOTIFY changed)

public:
    struct Request {
        PokemonBall ball;
        qint64 batches;
        QList<PokemonExchangeItem> items;
    };

    explicit PokemonBallBagModel(QObject* parent = nullptr);

    // The view came on screen: the default donors are ticked afresh.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void toggleDonor(int speciesID, bool shiny);
    // 1 Great, 2 Ultra, 3 Master.
    Q_INVOKABLE void setOffer(int ball);
    Q_INVOKABLE void setBatches(qint64 batches);
    Q_INVOKABLE void review();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void selectBall(int ball);

    const QSet<PokemonIdentity>& donors() const { return m_donors; }
    PokemonBall offer() const { return m_offer; }
    qint64 batches() const { return m_batches; }
    const std::optional<Request>& pending() const { return m_pending; }
    const std::optional<QString>& receipt() const { return m_receipt; }
    qint64 spareCount() const;
    qint64 maximumBatches() const;
    QList<PokemonExchangeItem> plan() const;
    PokemonBallBagSheet view() const;

protected:
    void storeSignalled() override;

private:
    // Lowers the batch count when the maximum fell while the view is shown.
    void followMaximum();
    QSet<PokemonIdentity> m_donors;
    PokemonBall m_offer = PokemonBall::great;
    qint64 m_batches = 1;
    qint64 m_lastMaximum = -1;
    std::optional<Request> m_pending;
    std::optional<QString> m_receipt;
};

} // namespace nimbrel
