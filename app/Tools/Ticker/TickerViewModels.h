#pragma once

#include "app/Tools/Ticker/TickerValues.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

class TickerController;

// The texts of the ticker's views, for QML.
class TickerText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TickerText* create(QQmlEngine*, QJSEngine*);

    // One row per quote (the maps of TickerController.quotes): id, symbol, the full price in
    // `currency`, rising, hasChange and the change's magnitude.
    Q_INVOKABLE static QVariantList rows(const QVariantList& quotes, int currency);
    // The three rows shown in the pane's preview before any quote arrived (their prices as
    // they are, whatever the currency).
    Q_INVOKABLE static QVariantList sampleQuotes();
};

// The compact slot's ticker: one coin at a time, the next every 3.5 s. The coin comes from
// the clock (the 3.5 s period since the start of 2001 that holds the latest update), so
// every slot on every screen shows the same one and a rebuilt view carries on where the
// clock is. Wakes only while active with more than one quote.
class MiniTickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* ticker READ ticker WRITE setTicker NOTIFY tickerChanged)
    Q_PROPERTY(int currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY shownChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY shownChanged)
    Q_PROPERTY(QString price READ price NOTIFY shownChanged)
    Q_PROPERTY(bool rising READ rising NOTIFY shownChanged)
    Q_PROPERTY(bool hasChange READ hasChange NOTIFY shownChanged)

public:
    static constexpr std::chrono::milliseconds kPeriod{3500};

    explicit MiniTickerModel(QObject* parent = nullptr);
    MiniTickerModel(Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    // The quote shown at `seconds` after 2001-01-01 00:00 UTC among `count` quotes.
    static int indexAt(double seconds, int count);
    static double secondsSinceReference(const QDateTime& when);

    QObject* ticker() const;
    void setTicker(QObject* ticker);
    int currency() const { return int(m_currency); }
    void setCurrency(int currency);
    bool active() const { return m_active; }
    void setActive(bool active);

    bool hasQuote() const { return m_hasQuote; }
    QString symbol() const { return m_symbol; }
    QString price() const { return m_price; }
    bool rising() const { return m_rising; }
    bool hasChange() const { return m_hasChange; }
    bool isWaking() const { return m_beat.isPending(); }

signals:
    void tickerChanged();
    void currencyChanged();
    void activeChanged();
    void shownChanged();

private:
    void update();
    void updateBeat();

    Clock& m_clock;
    Scheduler& m_scheduler;
    QPointer<TickerController> m_ticker;
    QMetaObject::Connection m_quotesConnection;
    TickerCurrency m_currency = TickerCurrency::usd;
    bool m_active = true;
    QDateTime m_lastUpdate;
    ScopedTask m_beat;

    bool m_hasQuote = false;
    QString m_symbol;
    QString m_price;
    bool m_rising = false;
    bool m_hasChange = false;
};

} // namespace nimbrel
