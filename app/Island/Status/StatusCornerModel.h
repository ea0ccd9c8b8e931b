#pragma once

#include "app/Settings/SettingsBound.h"
#include "app/Settings/Values/StatusItem.h"
#include "platform/PowerSource/PowerSource.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace nimbrel {

class Clock;
class Settings;

// What the status corner beside the notch shows: the visible items in the user's order and
// the text of each. The date and clock are those of the last tick, which comes every second
// while the corner is active and every hour otherwise; the rest follows the settings and
// the battery as they change.
//
// From QML it runs on the system clock, the main scheduler and a shared system power
// source (unless `powerSource` is set), and starts once the component is complete; from C++
// the second constructor takes them and starts at once.
class StatusCornerModel : public nimbrel::SettingsBound, public QQmlParserStatus {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // `settings` (a nimbrel::Settings) comes from SettingsBound; `changed` is announced only
    // when a shown value really changed.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // A nimbrel::PowerSource. From QML, when none is set by the time the component is
    // complete, the shared system source.
    Q_PROPERTY(QObject* powerSource READ powerSourceObject WRITE setPowerSourceObject NOTIFY
                   powerSourceChanged)

    // The views of the items to show, in order ("dateItem", "clockItem", "batteryItem",
    // "bluetoothItem", "waterItem").
    Q_PROPERTY(QStringList items READ items NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString clockText READ clockText NOTIFY changed)
    Q_PROPERTY(QString batterySymbol READ batterySymbol NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(qint64 waterConsumed READ waterConsumed NOTIFY changed)
    Q_PROPERTY(double waterFraction READ waterFraction NOTIFY changed)
    Q_PROPERTY(QString waterText READ waterText NOTIFY changed)
    Q_PROPERTY(QString waterHelp READ waterHelp NOTIFY changed)
    Q_PROPERTY(QColor waterColor READ waterColor NOTIFY changed)
    // Milliseconds between two ticks.
    Q_PROPERTY(int tickInterval READ tickIntervalMs NOTIFY activeChanged)

public:
    static constexpr std::chrono::milliseconds activeTick{1000};
    static constexpr std::chrono::milliseconds idleTick{3'600'000};

    explicit StatusCornerModel(QObject* parent = nullptr);
    StatusCornerModel(const Clock& clock, Scheduler& scheduler, PowerSource* powerSource,
                      QObject* parent = nullptr);
    ~StatusCornerModel() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    PowerSource* powerSource() const { return m_source; }
    void setPowerSource(PowerSource* source);

    StatusItemList visibleItems() const { return m_state.items; }
    QStringList items() const;
    QString dateText() const { return m_state.dateText; }
    QString clockText() const { return m_state.clockText; }
    QString batterySymbol() const { return m_state.batterySymbol; }
    QString batteryText() const { return m_state.batteryText; }
    qint64 waterConsumed() const { return m_state.waterConsumed; }
    double waterFraction() const { return m_state.waterFraction; }
    QString waterText() const { return m_state.waterText; }
    QString waterHelp() const { return m_state.waterHelp; }
    QColor waterColor() const { return m_state.waterColor; }
    std::chrono::milliseconds tickInterval() const { return m_active ? activeTick : idleTick; }
    int tickIntervalMs() const { return int(tickInterval().count()); }

    // The water button: one more drink today.
    Q_INVOKABLE void logWaterDrink();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void activeChanged();
    void powerSourceChanged();

protected:
    // Recomputes, announcing `changed` itself when a shown value changed.
    bool updateFromSettings() override;

private:
    struct State {
        StatusItemList items;
        QString dateText;
        QString clockText;
        QString batterySymbol;
        QString batteryText;
        qint64 waterConsumed = 0;
        double waterFraction = 0;
        QString waterText;
        QString waterHelp;
        QColor waterColor;
        friend bool operator==(const State&, const State&) = default;
    };

    QObject* powerSourceObject() const { return m_source; }
    void setPowerSourceObject(QObject* source);

    void start();
    void restartTicks();
    void tick();
    void readBattery();
    void recompute();
    State compute() const;

    const Clock& m_clock;
    Scheduler& m_scheduler;
    QPointer<PowerSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    bool m_active = false;
    bool m_started = false;
    ScopedTask m_ticks;
    QDateTime m_tickTime;
    std::optional<BatteryReading> m_battery;
    State m_state;
};

} // namespace nimbrel
