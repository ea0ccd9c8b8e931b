/*
 * Turns the store's record into the ball bag's display values and runs the exchange of spare
 * copies for balls. The ticked donors, the offer and the batch count feed plan(); review() freezes
 * its result together with ball and count, confirm() hands that frozen request to the store, and
 * cancel() drops it. Counts and limits are worked out from the store when read, so a change in the
 * record shows up once changed() makes the view read again. m_lastMaximum remembers the limit last
 * seen, which lets followMaximum() notice that it moved.
 */
#include "app/Pokemon/BallBag/PokemonBallBagModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Detail/PokemonDetailLogic.h"
#include "app/Pokemon/Store/PokemonStore.h"

#include <algorithm>

namespace nimbrel {

namespace {
// A null `b`, the default, leaves any {1} in the text as it is; an empty but non-null one would
// remove it.
QString fill(QString text, const QString& a, const QString& b = {}) {
    text.replace(QStringLiteral("{0}"), a);
    if (!b.isNull())
        text.replace(QStringLiteral("{1}"), b);
    return text;
}
QString ballBenefit(PokemonBall ball) {
    switch (ball) {
    case PokemonBall::poke:
        return L(QStringLiteral("pokemon.ballUnlimited"));
    case PokemonBall::great:
        return fill(L(QStringLiteral("pokemon.ballBoost")), QStringLiteral("1.5"));
    case PokemonBall::ultra:
        return fill(L(QStringLiteral("pokemon.ballBoost")), QStringLiteral("2"));
    case PokemonBall::master:
        return L(QStringLiteral("pokemon.ballGuaranteed"));
    }
    // Reached only by a value outside the four balls. The switch has no default label, so a
    // compiler can warn when a new ball lacks its text.
    return {};
}
} // namespace

PokemonBalanceCard balanceCard(const PokemonStore& store) {
    const PokemonProgress& p = store.progress();
    PokemonBalanceCard card{
        .title = L(QStringLiteral("pokemon.balance.title")),
        .terrain = L(QStringLiteral("pokemonViews.balanceTerrain"), {terrainTitle(p.terrain)}),
        .header = {QString(), L(QStringLiteral("pokemon.balance.spawn")), QStringLiteral("Poké"),
                   QStringLiteral("Great"), QStringLiteral("Ultra")},
        .rows = {},
        .hint = L(QStringLiteral("pokemon.balance.hint"))};
    for (const PokemonBalanceRow& row : balanceRows(p, store.catalog())) {
        const QString raw = rawValue(row.tier);
        // A tier whose raw value is no PokemonRarity has no translation key here and is shown
        // under its raw name. value() below gives an empty cell, not an assertion, should a row
        // hold fewer than three chances.
        const std::optional<PokemonRarity> rarity = fromRawValue<PokemonRarity>(raw);
        card.rows.append({.cells = {rarity ? L(QStringLiteral("pokemon.rarity.") + raw) : raw,
                                    row.share, row.ballChances.value(0), row.ballChances.value(1),
                                    row.ballChances.value(2)}});
    }
    return card;
}

PokemonBallBagModel::PokemonBallBagModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent) {}

// The batch count is fitted to the new record first, so that views reading on changed() see a
// count that matches. The receipt is left alone, so it survives later changes of the record.
void PokemonBallBagModel::storeSignalled() {
    followMaximum();
    emit changed();
}

void PokemonBallBagModel::appear() {
    if (!store())
        return;
    m_donors = ballbag::defaultDonors(ballbag::eligible(store()->progress(), store()->catalog()),
                                      store()->catalog());
    m_lastMaximum = maximumBatches();
    emit changed();
}

qint64 PokemonBallBagModel::spareCount() const {
    if (!store())
        return 0;
    return ballbag::selectedSpareCount(
        store()->progress(), ballbag::eligible(store()->progress(), store()->catalog()), m_donors);
}

qint64 PokemonBallBagModel::maximumBatches() const {
    return ballbag::maxBatches(spareCount(), m_offer);
}

QList<PokemonExchangeItem> PokemonBallBagModel::plan() const {
    if (!store())
        return {};
    // The ticked set has no order of its own and may hold identities that are no longer eligible,
    // so the plan is built from a list made of both the eligible identities and the ticks.
    const QList<PokemonIdentity> donors =
        ballbag::donorList(ballbag::eligible(store()->progress(), store()->catalog()), m_donors);
    return store()->progress().exchangePlan(m_offer, donors, m_batches);
}

void PokemonBallBagModel::followMaximum() {
    const qint64 maximum = maximumBatches();
    if (maximum != m_lastMaximum) {
        // A negative last maximum means none has been seen yet; the first call then just records
        // it. Later, if the maximum goes from 6 to 3 while 5 batches are chosen, the 5 is clamped
        // against 3.
        if (m_lastMaximum >= 0)
            m_batches = ballbag::clampBatches(m_batches, maximum);
        m_lastMaximum = maximum;
    }
}

void PokemonBallBagModel::toggleDonor(int speciesID, bool shiny) {
    const PokemonIdentity p{speciesID, shiny};
    // remove() tells whether the identity was ticked, so one lookup serves both directions. The
    // receipt goes because it speaks of an earlier exchange, and the spare count has changed, so
    // the maximum is checked again.
    if (!m_donors.remove(p))
        m_donors.insert(p);
    m_receipt.reset();
    followMaximum();
    emit changed();
}

void PokemonBallBagModel::setOffer(int ball) {
    const auto chosen = PokemonBall(ball);
    // The Poké Ball, 0, is refused here: it is unlimited and not part of the exchange. A new offer
    // can have another cost per batch, hence the followMaximum() below.
    if (ball < int(PokemonBall::great) || ball > int(PokemonBall::master))
        return;
    m_offer = chosen;
    m_receipt.reset();
    followMaximum();
    emit changed();
}

void PokemonBallBagModel::setBatches(qint64 batches) {
    // The upper bound is raised to 1 because std::clamp needs it no lower than the lower one. With
    // a maximum of 4, asking for 9 gives 4; with a maximum of 0 the count stays 1, and plan()
    // decides whether anything can be exchanged.
    m_batches = std::clamp<qint64>(batches, 1, std::max<qint64>(1, maximumBatches()));
    emit changed();
}

void PokemonBallBagModel::review() {
    const QList<PokemonExchangeItem> items = plan();
    if (items.isEmpty())
        return;
    // Ball, count and items are copied together, so later changes to the ticks or the offer do not
    // alter what gets confirmed.
    m_pending = Request{m_offer, m_batches, items};
    m_receipt.reset();
    emit changed();
}

void PokemonBallBagModel::cancel() {
    m_pending.reset();
    emit changed();
}

void PokemonBallBagModel::confirm() {
    if (!m_pending || !store())
        return;
    // A copy, because m_pending is reset before the receipt is written, and the store's signals
    // may run other code during the exchange.
    const Request request = *m_pending;
    // When the store refuses, the request stays pending and the review card stays open.
    if (!store()->exchangeDuplicates(request.items, request.ball, request.batches))
        return;
    m_pending.reset();
    m_receipt =
        fill(L(QStringLiteral("pokemon.exchangeReceived")),
             QString::number(request.batches * exchangeYield(request.ball)), name(request.ball));
    emit changed();
}

void PokemonBallBagModel::selectBall(int ball) {
    // The range is checked before the cast. The choice is kept in the store's progress, where
    // view() reads it, and not in this model.
    if (store() && ball >= 0 && ball <= int(PokemonBall::master))
        store()->selectBall(PokemonBall(ball));
}

// Fills the shared members first, then either the review card, returning early, or the exchange
// controls. Without a store the sheet keeps its defaults.
PokemonBallBagSheet PokemonBallBagModel::view() const {
    PokemonBallBagSheet out;
    if (!store())
        return out;
    const PokemonProgress& p = store()->progress();
    for (const PokemonBall ball : allCases<PokemonBall>()) {
        const bool selected = p.selectedBall == ball;
        const QString count = ball == PokemonBall::poke
                                  ? QStringLiteral("∞")
                                  : QStringLiteral("×") + QString::number(p.quantity(ball));
        out.inventory.append(
            {.ball = int(ball),
             .count = count,
             .name = name(ball),
             .line = selected ? L(QStringLiteral("pokemon.ballSelected")) : ballBenefit(ball),
             .selected = selected,
             .usable = p.canUse(ball),
             .accessible = name(ball) + QStringLiteral(", ") + count});
    }
    out.hint = L(QStringLiteral("pokemon.ballUseHint"));
    out.receipt = m_receipt.value_or(QString());
    out.confirming = m_pending.has_value();
    out.keep = L(QStringLiteral("pokemon.keepCollection"));
    out.cancel = L(QStringLiteral("common.cancel"));
    out.balance = balanceCard(*store());
    auto speciesName = [&](const PokemonIdentity& pokemon) {
        const PokemonSpecies* s = store()->species(pokemon.speciesID);
        return s ? s->name : QStringLiteral("Pokémon");
    };
    if (m_pending) {
        for (const PokemonExchangeItem& item : m_pending->items) {
            // What remains is taken from the current record: with 5 owned and 3 given up, the row
            // shows −3 and 2 left.
            out.items.append(
                {.speciesID = int(item.pokemon.speciesID),
                 .shiny = item.pokemon.shiny,
                 .name = speciesName(item.pokemon),
                 .count = QStringLiteral("−") + QString::number(item.count),
                 .remaining = fill(L(QStringLiteral("pokemon.copiesRemaining")),
                                   QString::number(p.ownedCount(item.pokemon) - item.count))});
        }
        out.reviewTitle = L(QStringLiteral("pokemon.reviewExchange"));
        out.pendingBall = int(m_pending->ball);
        out.receive = QStringLiteral("+") +
                      QString::number(m_pending->batches * exchangeYield(m_pending->ball)) +
                      QLatin1Char(' ') + name(m_pending->ball);
        out.confirm = L(QStringLiteral("pokemon.confirmExchange"));
        return out;
    }
    const qint64 spare = spareCount();
    // Uses the spare count already at hand; maximumBatches() would work out the eligible donors a
    // second time.
    const qint64 maximum = ballbag::maxBatches(spare, m_offer);
    out.title = L(QStringLiteral("pokemon.exchangeTitle"));
    out.selectedLine =
        fill(L(QStringLiteral("pokemon.selectedDuplicates")), QString::number(spare));
    for (const PokemonBall ball : premiumBalls()) {
        out.offers.append(
            {.ball = int(ball),
             .name = name(ball),
             .rate =
                 L(QStringLiteral("pokemon.exchangeRate"),
                   {Lplural(QStringLiteral("pokemon.duplicatesCount"), double(exchangeCost(ball))),
                    Lplural(QStringLiteral("pokemon.ballsCount"), double(exchangeYield(ball)))}),
             .chosen = ball == m_offer});
    }
    out.batches = double(m_batches);
    // The stepper's bound never drops below 1, so stepperEnabled carries the fact that not even
    // one batch is affordable.
    out.maximum = double(std::max<qint64>(1, maximum));
    out.stepperEnabled = maximum > 0;
    out.quantity =
        Lplural(QStringLiteral("pokemon.ballQuantity"), double(m_batches * exchangeYield(m_offer)));
    out.cost = Lplural(QStringLiteral("pokemon.duplicatesCost"),
                       double(m_batches * exchangeCost(m_offer)));
    out.review = L(QStringLiteral("pokemon.reviewExchange"));
    // The same test review() makes, so the button is enabled exactly when pressing it would open
    // the review.
    out.canReview = !plan().isEmpty();
    out.noDuplicates = L(QStringLiteral("pokemon.noDuplicates"));
    for (const PokemonIdentity& pokemon : ballbag::eligible(p, store()->catalog())) {
        const PokemonSpecies* s = store()->species(pokemon.speciesID);
        // Asks for the rarity with false even for a shiny donor, so its badge shows the species'
        // ordinary tier. An unknown species counts as common.
        const PokemonRarity rarity = s ? s->rarity(false) : PokemonRarity::common;
        // One copy is always held back from the spare figure: 4 owned reads as 3 spare "/ 4", and
        // 0 owned still gives 0, not −1.
        const qint64 owned = p.ownedCount(pokemon);
        out.donors.append({.speciesID = int(pokemon.speciesID),
                           .shiny = pokemon.shiny,
                           .ticked = m_donors.contains(pokemon),
                           .name = speciesName(pokemon),
                           .rarity = L(QStringLiteral("pokemon.rarity.") + rawValue(rarity)),
                           .tint = rarityTint(rarity),
                           .spare = fill(L(QStringLiteral("pokemon.spareCopies")),
                                         QString::number(std::max<qint64>(0, owned - 1))),
                           .owned = QStringLiteral("/ ") + QString::number(owned)});
    }
    return out;
}

} // namespace nimbrel
