#pragma once

#include "app/Aquarium/AquariumGame.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Holds one AquariumGame (`game`, handed over from QML as an object) and announces its
// changes; the aquarium's view models below build on it.
class AquariumGameLink : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* game READ gameObject WRITE setGameObject NOTIFY gameChanged)
    QML_ANONYMOUS

public:
    using QObject::QObject;
    QObject* gameObject() const;
    void setGameObject(QObject* game);
    AquariumGame* game() const { return m_game.data(); }

signals:
    void gameChanged();

protected:
    // The game changed (or another game was set).
    virtual void refresh() {}

private:
    QPointer<AquariumGame> m_game;
    QMetaObject::Connection m_connection;
};

// The floating coins of a game as rows that stay put while other coins come and go, so a
// coin's view lives as long as the coin (and its appearing animation runs once).
class AquariumCoinModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* game READ gameObject WRITE setGameObject NOTIFY gameChanged)

public:
    enum Role { CoinIdRole = Qt::UserRole + 1, XRole, YRole, ValueRole };

    using QAbstractListModel::QAbstractListModel;
    QObject* gameObject() const;
    void setGameObject(QObject* game);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Credits the coin of that row (also one that has just expired) and removes it.
    Q_INVOKABLE void collect(int row);

signals:
    void gameChanged();

private:
    void sync();

    QPointer<AquariumGame> m_game;
    QMetaObject::Connection m_connection;
    QList<FloatingCoin> m_coins;
};

// What the shop shows and does: the wallet, a buy row per species, the two upgrades and a
// sell row per fish, each with its texts and whether its button can be pressed.
class AquariumShopModel : public nimbrel::AquariumGameLink {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString coinsText READ coinsText NOTIFY changed)
    // Each: species, name, subtitle, label, affordable.
    Q_PROPERTY(QVariantList buyRows READ buyRows NOTIFY buyRowsChanged)
    // Each: species, name, subtitle, label.
    Q_PROPERTY(QVariantList sellRows READ sellRows NOTIFY sellRowsChanged)
    Q_PROPERTY(QString fleetHeader READ fleetHeader NOTIFY changed)
    Q_PROPERTY(bool tankEmpty READ tankEmpty NOTIFY changed)
    Q_PROPERTY(QString expandSubtitle READ expandSubtitle NOTIFY changed)
    Q_PROPERTY(QString expandPrice READ expandPrice NOTIFY changed)
    Q_PROPERTY(bool canExpand READ canExpand NOTIFY changed)
    Q_PROPERTY(bool autoCollectOwned READ autoCollectOwned NOTIFY changed)
    Q_PROPERTY(QString autoCollectSubtitle READ autoCollectSubtitle NOTIFY changed)
    Q_PROPERTY(QString autoCollectPrice READ autoCollectPrice CONSTANT)
    Q_PROPERTY(bool canBuyAutoCollect READ canBuyAutoCollect NOTIFY changed)

public:
    explicit AquariumShopModel(QObject* parent = nullptr);

    QString coinsText() const;
    QVariantList buyRows() const { return m_buyRows; }
    QVariantList sellRows() const { return m_sellRows; }
    QString fleetHeader() const;
    bool tankEmpty() const;
    QString expandSubtitle() const;
    QString expandPrice() const;
    bool canExpand() const;
    bool autoCollectOwned() const;
    QString autoCollectSubtitle() const;
    QString autoCollectPrice() const;
    bool canBuyAutoCollect() const;

    Q_INVOKABLE void buy(int species);
    // Sells the fish of that row as the row shows it; nothing when it changed since.
    Q_INVOKABLE void sell(int row);
    Q_INVOKABLE void upgradeCapacity();
    Q_INVOKABLE void buyAutoCollect();

signals:
    void changed();
    void buyRowsChanged();
    void sellRowsChanged();

protected:
    void refresh() override;

private:
    QVariantList m_buyRows;
    QVariantList m_sellRows;
    QList<Fish> m_shownFish;
    QVariantList m_state;
};

// The playable aquarium view's state: whether it is on screen (which tells the game that
// someone watches), whether the shop covers the tank, and its pills and banner.
class AquariumViewModel : public nimbrel::AquariumGameLink {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool showShop READ showShop NOTIFY changed)
    Q_PROPERTY(QString shopTitle READ shopTitle NOTIFY changed)
    Q_PROPERTY(QString coinsText READ coinsText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY changed)

public:
    explicit AquariumViewModel(QObject* parent = nullptr);
    ~AquariumViewModel() override;

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool showShop() const { return m_showShop; }
    QString shopTitle() const;
    QString coinsText() const;
    QString countText() const;
    QString bannerText() const;
    bool bannerVisible() const;

    Q_INVOKABLE void toggleShop();
    Q_INVOKABLE void closeShop();
    Q_INVOKABLE void feed();
    Q_INVOKABLE void dismissBanner();

signals:
    void shownChanged();
    void changed();

protected:
    void refresh() override;

private:
    void tellGame();

    bool m_shown = false;
    bool m_showShop = false;
    QPointer<AquariumGame> m_told;
    QVariantList m_state;
};

// The settings pane's wallet and its two-step reset.
class AquariumPaneModel : public nimbrel::AquariumGameLink {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool confirmReset READ confirmReset NOTIFY changed)
    Q_PROPERTY(QString resetTitle READ resetTitle NOTIFY changed)
    Q_PROPERTY(QString walletText READ walletText NOTIFY changed)

public:
    explicit AquariumPaneModel(QObject* parent = nullptr);
    bool confirmReset() const { return m_confirm; }
    QString resetTitle() const;
    QString walletText() const;
    // The first press asks for confirmation; the second starts the game over.
    Q_INVOKABLE void pressReset();

signals:
    void changed();

protected:
    void refresh() override { emit changed(); }

private:
    bool m_confirm = false;
};

} // namespace nimbrel
