/*
 * Turns the state of an aquarium game into texts, rows and flags for QML, and passes button
 * presses back to the game. Each model holds a guarded pointer to the game and listens to its
 * change signal; most of them compare what they would show with what they last announced, so that
 * a tick without visible change stays silent. Actions do not update the shown values themselves:
 * the game changes, announces it, and the refresh follows. Without a game the models show empty or
 * zero values and actions do nothing to a game.
 */
#include "app/Aquarium/Views/AquariumModels.h"

#include "app/Aquarium/AquariumGame.h"
#include "app/Aquarium/AquariumTexts.h"
#include "app/Aquarium/Views/AquariumItems.h"
#include "app/Localization/L10n.h"
#include "platform/Time/Clock.h"

namespace nimbrel {

using namespace AquariumRules;

// ---- AquariumGameLink ------------------------------------------------------------------------

QObject* AquariumGameLink::gameObject() const {
    return m_game.data();
}

void AquariumGameLink::setGameObject(QObject* game) {
    // An object of another type counts as no game.
    auto* next = qobject_cast<AquariumGame*>(game);
    if (next == m_game)
        return;
    // Must precede the new connection, which overwrites the only handle to the old one.
    disconnect(m_connection);
    m_game = next;
    if (next)
        m_connection = connect(next, &AquariumGame::changed, this, [this] { refresh(); });
    // Refreshed before the signal, so its listeners already find the new game's values.
    refresh();
    emit gameChanged();
}

// ---- AquariumCoinModel -----------------------------------------------------------------------

QObject* AquariumCoinModel::gameObject() const {
    return m_game.data();
}

// Follows the same order as AquariumGameLink::setGameObject; the list model has its own version
// because it derives from QAbstractListModel instead.
void AquariumCoinModel::setGameObject(QObject* game) {
    auto* next = qobject_cast<AquariumGame*>(game);
    if (next == m_game)
        return;
    disconnect(m_connection);
    m_game = next;
    if (next)
        m_connection = connect(next, &AquariumGame::changed, this, &AquariumCoinModel::sync);
    sync();
    emit gameChanged();
}

// Brings the rows in line with the game by coin id, removing and appending single rows rather than
// resetting the model, which would recreate the views. Rows A, B, C against a game with A, C, D
// lose row 1 and gain D as row 2. A coin already held keeps the values it was added with.
void AquariumCoinModel::sync() {
    const QList<FloatingCoin> now = m_game ? m_game->floating() : QList<FloatingCoin>();
    auto holds = [](const QList<FloatingCoin>& list, const QUuid& id) {
        return std::any_of(list.begin(), list.end(),
                           [&](const FloatingCoin& c) { return c.id == id; });
    };
    // Runs backwards, so a removal does not shift the rows still to be checked.
    for (int row = int(m_coins.size()) - 1; row >= 0; --row)
        if (!holds(now, m_coins[row].id)) {
            beginRemoveRows({}, row, row);
            m_coins.removeAt(row);
            endRemoveRows();
        }
    for (const FloatingCoin& coin : now)
        if (!holds(m_coins, coin.id)) {
            const int row = int(m_coins.size());
            // Views rely on the list changing strictly between the begin and end calls, with the
            // row numbers announced.
            beginInsertRows({}, row, row);
            m_coins.append(coin);
            endInsertRows();
        }
}

int AquariumCoinModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows exist only under the invalid root index.
    return parent.isValid() ? 0 : int(m_coins.size());
}

QVariant AquariumCoinModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_coins.size())
        return {};
    const FloatingCoin& c = m_coins[index.row()];
    switch (role) {
    case CoinIdRole:
        return c.id.toString(QUuid::WithoutBraces);
    case XRole:
        return c.x;
    case YRole:
        return c.y;
    case ValueRole:
        return c.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> AquariumCoinModel::roleNames() const {
    // QML delegates bind to these names; a new role needs an entry here and a case in data().
    return {{CoinIdRole, "coinId"}, {XRole, "coinX"}, {YRole, "coinY"}, {ValueRole, "value"}};
}

// Removes no row itself; sync() does that once the game no longer lists the coin. A row out of
// range, perhaps from a view that lags behind, is ignored.
void AquariumCoinModel::collect(int row) {
    if (!m_game || row < 0 || row >= m_coins.size())
        return;
    m_game->collect(m_coins[row]);
}

// ---- AquariumShopModel -----------------------------------------------------------------------

AquariumShopModel::AquariumShopModel(QObject* parent) : AquariumGameLink(parent) {
    // Fills the buy rows before any game is set; they are then labelled as for a full tank and
    // none is affordable.
    refresh();
}

// Builds both row lists and the header values anew on each game change, then announces only those
// that differ from the stored ones. Growth texts depend on the time, so sell rows can change
// although the fish list does not.
void AquariumShopModel::refresh() {
    AquariumGame* g = game();
    QVariantList buy;
    const bool full = !g || g->fish().size() >= g->capacity();
    for (FishSpecies species : allSpecies()) {
        buy.append(QVariantMap{
            {QStringLiteral("species"), int(species)},
            {QStringLiteral("name"), L(QString::fromLatin1(speciesInfo(species).nameKey))},
            {QStringLiteral("subtitle"), AquariumTexts::coinRate(species)},
            {QStringLiteral("label"), AquariumTexts::buyLabel(species, full)},
            {QStringLiteral("affordable"), g && g->canBuy(species)},
        });
    }
    QVariantList sell;
    // Kept in the same order as the sell rows, because sell() finds its fish by row number. It is
    // replaced even when the rows compare equal, since different fish can read alike.
    m_shownFish = g ? g->fish() : QList<Fish>();
    const QDateTime now = AquariumFrames::source().clock().now();
    for (const Fish& f : std::as_const(m_shownFish))
        sell.append(QVariantMap{
            {QStringLiteral("species"), int(f.species)},
            {QStringLiteral("name"), L(QString::fromLatin1(speciesInfo(f.species).nameKey))},
            {QStringLiteral("subtitle"), AquariumTexts::growthLabel(f, now)},
            {QStringLiteral("label"), AquariumTexts::sellLabel(f)},
        });
    // Rows are rebuilt only when what they show changed, not on every tick.
    if (buy != m_buyRows) {
        // Stored before the signal, as the getter that QML calls in response reads the member.
        m_buyRows = buy;
        emit buyRowsChanged();
    }
    if (sell != m_sellRows) {
        m_sellRows = sell;
        emit sellRowsChanged();
    }
    // The game announces itself every second; the header and upgrades follow only when
    // what they show changed.
    const QVariantList state{coinsText(),        fleetHeader(),       canExpand(),
                             autoCollectOwned(), canBuyAutoCollect(), expandPrice()};
    if (state != m_state) {
        m_state = state;
        emit changed();
    }
}

QString AquariumShopModel::coinsText() const {
    return QString::number(game() ? game()->coins() : 0);
}

QString AquariumShopModel::fleetHeader() const {
    return game() ? AquariumTexts::fleetHeader(game()->fish().size(), game()->capacity())
                  : QString();
}

bool AquariumShopModel::tankEmpty() const {
    return !game() || game()->fish().isEmpty();
}

QString AquariumShopModel::expandSubtitle() const {
    return game() ? AquariumTexts::expandDescription(game()->capacity()) : QString();
}

QString AquariumShopModel::expandPrice() const {
    return game() ? AquariumTexts::price(capacityPrice(game()->capacity())) : QString();
}

bool AquariumShopModel::canExpand() const {
    // Having exactly the price is enough.
    return game() && game()->coins() >= capacityPrice(game()->capacity());
}

bool AquariumShopModel::autoCollectOwned() const {
    return game() && game()->autoCollect();
}

QString AquariumShopModel::autoCollectSubtitle() const {
    return L(autoCollectOwned() ? QStringLiteral("aqua.auto.owned")
                                : QStringLiteral("aqua.auto.desc"));
}

QString AquariumShopModel::autoCollectPrice() const {
    return AquariumTexts::price(kAutoCollectCost);
}

bool AquariumShopModel::canBuyAutoCollect() const {
    // False once owned, whatever the wallet holds.
    return game() && !game()->autoCollect() && game()->coins() >= kAutoCollectCost;
}

void AquariumShopModel::buy(int species) {
    // The number comes from QML, so it is checked before the cast. Price and free space are not
    // checked here.
    if (game() && species >= 0 && species <= int(FishSpecies::dragon))
        game()->buy(static_cast<FishSpecies>(species));
}

void AquariumShopModel::sell(int row) {
    // Uses the fish remembered at the last refresh, not the game's current list, so the row number
    // means what the user saw.
    if (game() && row >= 0 && row < m_shownFish.size())
        game()->sell(m_shownFish[row]);
}

void AquariumShopModel::upgradeCapacity() {
    if (game())
        game()->upgradeCapacity();
}

void AquariumShopModel::buyAutoCollect() {
    if (game())
        game()->buyAutoCollect();
}

// ---- AquariumViewModel -----------------------------------------------------------------------

AquariumViewModel::AquariumViewModel(QObject* parent) : AquariumGameLink(parent) {
    // A changed game must also move the viewing flag, which refresh() does not touch.
    connect(this, &AquariumGameLink::gameChanged, this, &AquariumViewModel::tellGame);
}

AquariumViewModel::~AquariumViewModel() {
    // A view that goes away has disappeared.
    if (m_told)
        m_told->setViewing(false);
}

void AquariumViewModel::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    tellGame();
    emit shownChanged();
}

// Keeps the viewing flag on at most one game through this model, and on none while hidden.
// Changing from game A to B while shown turns A off and then B on; repeated calls with the same
// outcome do nothing, so each on is matched by one off.
void AquariumViewModel::tellGame() {
    AquariumGame* want = m_shown ? game() : nullptr;
    if (want == m_told)
        return;
    if (m_told)
        m_told->setViewing(false);
    // Remembered before the call below, so that a nested call would find nothing left to do.
    m_told = want;
    if (want)
        want->setViewing(true);
}

QString AquariumViewModel::shopTitle() const {
    return L(m_showShop ? QStringLiteral("aqua.close") : QStringLiteral("aqua.shop"));
}

QString AquariumViewModel::coinsText() const {
    return QString::number(game() ? game()->coins() : 0);
}

QString AquariumViewModel::countText() const {
    return game() ? AquariumTexts::fishCount(game()->fish().size(), game()->capacity()) : QString();
}

QString AquariumViewModel::bannerText() const {
    return game() ? game()->offlineReport().value_or(QString()) : QString();
}

bool AquariumViewModel::bannerVisible() const {
    // Depends on a report being present, not on its text, and the shop hides it without discarding
    // it.
    return !m_showShop && game() && game()->offlineReport().has_value();
}

void AquariumViewModel::toggleShop() {
    m_showShop = !m_showShop;
    // An empty list never equals the four values refresh() compares, so the next game change is
    // announced even if those values are the same.
    m_state.clear();
    emit changed();
}

void AquariumViewModel::closeShop() {
    // Closing a closed shop stays silent, unlike toggleShop(), which always changes something.
    if (!m_showShop)
        return;
    m_showShop = false;
    m_state.clear();
    emit changed();
}

void AquariumViewModel::feed() {
    if (game())
        game()->feed();
}

void AquariumViewModel::dismissBanner() {
    // The banner goes away only when the game's change signal leads to a refresh.
    if (game())
        game()->clearOfflineReport();
}

void AquariumViewModel::refresh() {
    // Only when a pill or the banner would show something else (the game ticks every
    // second, also while the view is hidden).
    const QVariantList state{coinsText(), countText(), bannerText(), bannerVisible()};
    if (state == m_state)
        return;
    m_state = state;
    emit changed();
}

// ---- AquariumPaneModel -----------------------------------------------------------------------

AquariumPaneModel::AquariumPaneModel(QObject* parent) : AquariumGameLink(parent) {}

QString AquariumPaneModel::resetTitle() const {
    return L(m_confirm ? QStringLiteral("aqua.reset.confirm") : QStringLiteral("aqua.reset"));
}

QString AquariumPaneModel::walletText() const {
    return AquariumTexts::price(game() ? game()->coins() : 0);
}

// The first press only arms the button and changes its title; the second resets the game and
// disarms it. Nothing else in this class disarms it, so an armed button stays armed until it is
// pressed again.
void AquariumPaneModel::pressReset() {
    if (!m_confirm) {
        m_confirm = true;
        emit changed();
        return;
    }
    if (game())
        game()->reset();
    // Cleared even without a game, and announced afterwards so that the title returns to its first
    // wording.
    m_confirm = false;
    emit changed();
}

} // namespace nimbrel
