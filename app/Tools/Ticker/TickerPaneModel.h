#pragma once

#include "app/Tools/Ticker/TickerValues.h"
#include "platform/Http/HttpClient.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace nimbrel {

class Settings;
class TickerController;

// The ticker pane's rules: the chosen coins (labelled from the ticker's known coins, the
// built-in table, else the id), adding, removing and reordering them in the settings, and
// the coin search: the built-in table answers every keystroke at once; from two characters
// the price service is asked too, 0.3 s after the last keystroke (at once on Return), and
// only the latest search may write the results.
class TickerPaneModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QObject* ticker READ tickerObject WRITE setTicker NOTIFY tickerChanged)
    // The currency picker's rows: the TickerCurrency cases, labelled in the interface language.
    Q_PROPERTY(QObject* currencyChoices MEMBER m_currencyChoices CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(QVariantList results READ resultsVariant NOTIFY resultsChanged)
    Q_PROPERTY(bool noResults READ noResults NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList coins READ coinsVariant NOTIFY coinsChanged)
    Q_PROPERTY(int coinCount READ coinCount NOTIFY coinsChanged)
    Q_PROPERTY(QVariantList previewItems READ previewItems NOTIFY previewChanged)

public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    explicit TickerPaneModel(QObject* parent = nullptr);
    TickerPaneModel(Scheduler& scheduler, QObject* parent = nullptr);
    ~TickerPaneModel() override;

    Settings* settings() const;
    void setSettings(Settings* settings);
    QObject* tickerObject() const;
    void setTicker(QObject* ticker);

    QString query() const { return m_query; }
    // Every change of the text searches again (after the pause).
    void setQuery(const QString& query);
    bool isSearching() const { return !m_query.trimmed().isEmpty(); }
    bool searching() const { return m_searching; }
    const QList<TickerCoin>& results() const { return m_results; }
    QVariantList resultsVariant() const;
    bool noResults() const { return m_results.isEmpty() && !m_searching; }
    QList<TickerCoin> coins() const;
    QVariantList coinsVariant() const;
    int coinCount() const;
    QVariantList previewItems() const;

    // The coin of `id` as the pane labels it.
    TickerCoin displayCoin(const QString& id) const;
    // The built-in coins whose symbol, name or id holds `needle` (lower case).
    static QList<TickerCoin> localMatches(const QString& trimmedQuery);

    Q_INVOKABLE void scheduleSearch(bool immediate);
    Q_INVOKABLE void clearQuery();
    // Adds the result at `index` (once).
    Q_INVOKABLE void addResult(int index);
    void add(const TickerCoin& coin);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void moveCoins(int from, int to);

signals:
    void settingsChanged();
    void tickerChanged();
    void queryChanged();
    void searchingChanged();
    void resultsChanged();
    void coinsChanged();
    void previewChanged();

private:
    QObject* m_currencyChoices;

    void cancelSearch();
    void runSearch(const QString& trimmed, quint64 job);
    void setSearching(bool on);
    void setResults(QList<TickerCoin> results);
    TickerController* ticker() const;

    Scheduler& m_scheduler;
    QPointer<Settings> m_settings;
    QPointer<TickerController> m_ticker;
    QList<QMetaObject::Connection> m_connections;
    QString m_query;
    QList<TickerCoin> m_results;
    bool m_searching = false;
    quint64 m_job = 0;
    ScopedTask m_delay;
    HttpRequestId m_request = 0;
};

} // namespace nimbrel
