/*
 * Keeps a snapshot of everything the status corner shows and announces a change only when a new
 * snapshot differs from it. Ticks, settings changes and battery changes all end in recompute(),
 * which has compute() build the snapshot from the settings, the time of the last tick and the
 * cached battery reading. Nothing is computed until start() has run, either from the constructor
 * that takes the clock and scheduler or from componentComplete().
 */
#include "app/Island/Status/StatusCornerModel.h"

#include "app/Island/Status/StatusCornerFormat.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/Water/WaterTheme.h"
#include "platform/Time/Clock.h"

#include <QTimeZone>

namespace nimbrel {

namespace {

// The battery the corner shows when QML gives it no source: one for the whole process,
// created on first use on the main thread and kept until the end.
PowerSource* sharedSystemPowerSource() {
    // Giving up ownership with release() means no static destructor deletes the source while the
    // process shuts down.
    static PowerSource* const source = createSystemPowerSource().release();
    return source;
}

} // namespace

StatusCornerModel::StatusCornerModel(QObject* parent)
    : QObject(parent), m_clock(Clock::system()), m_scheduler(Scheduler::main()) {}

StatusCornerModel::StatusCornerModel(const Clock& clock, Scheduler& scheduler,
                                     PowerSource* powerSource, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler) {
    // Before start() this only connects the source and caches its reading, as recompute() returns
    // early; the first tick then fills the snapshot.
    setPowerSource(powerSource);
    start();
}

StatusCornerModel::~StatusCornerModel() = default;

void StatusCornerModel::componentComplete() {
    if (!m_source)
        setPowerSource(sharedSystemPowerSource());
    start();
}

void StatusCornerModel::start() {
    // The flag has to be set first, since restartTicks() and recompute() do nothing without it.
    m_started = true;
    restartTicks();
}

Settings* StatusCornerModel::settings() const {
    return m_settings.data();
}

void StatusCornerModel::setSettings(Settings* settings) {
    if (m_settings == settings)
        return;
    // The old settings are cut off first, so their later changes no longer reach this model. With
    // null settings the recompute below resets the snapshot to its empty defaults.
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (settings)
        m_settingsConnection =
            connect(settings, &Settings::changed, this, &StatusCornerModel::recompute);
    emit settingsChanged();
    recompute();
}

void StatusCornerModel::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    // Before the start this has no effect beyond the stored flag, and start() then picks the
    // interval that fits it.
    restartTicks();
}

void StatusCornerModel::setPowerSourceObject(QObject* source) {
    // An object of another type casts to null and so takes the current source away.
    setPowerSource(qobject_cast<PowerSource*>(source));
}

void StatusCornerModel::setPowerSource(PowerSource* source) {
    if (m_source == source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &PowerSource::changed, this, [this] {
            // compute() uses the cached reading, so it has to be refreshed before the recompute.
            readBattery();
            recompute();
        });
    emit powerSourceChanged();
    readBattery();
    recompute();
}

// A new period starts a new series of ticks from now, with a tick at once.
void StatusCornerModel::restartTicks() {
    if (!m_started)
        return;
    // The interval is taken once, at this call, so a change of m_active reaches the ticks only by
    // coming through here again.
    m_ticks = ScopedTask(m_scheduler, m_scheduler.every(tickInterval(), [this] { tick(); }));
    tick();
}

void StatusCornerModel::tick() {
    // The time is stored rather than read in compute(), so a recompute between ticks leaves the
    // clock alone: after an idle tick at 10:05, a settings change at 10:40 still shows 10:05.
    m_tickTime = m_clock.now();
    readBattery();
    recompute();
}

void StatusCornerModel::readBattery() {
    // m_source is a QPointer and turns null when the source is destroyed; the next read then
    // yields no battery.
    m_battery = m_source ? m_source->read() : std::nullopt;
}

void StatusCornerModel::recompute() {
    if (!m_started)
        return;
    State next = compute();
    if (next == m_state)
        return;
    // The snapshot is replaced before the signal, so handlers that call the getters see the new
    // values.
    m_state = std::move(next);
    emit changed();
}

StatusCornerModel::State StatusCornerModel::compute() const {
    namespace F = StatusCornerFormat;
    State s;
    const Settings* settings = m_settings.data();
    if (!settings)
        return s;
    const QTimeZone zone = settings->environment().timeZone;
    const QLocale locale = F::localeFor(settings->language());

    F::ItemSwitches switches;
    switches.date = settings->statusShowDate();
    switches.clock = settings->statusShowClock();
    switches.battery = settings->statusShowBattery();
    switches.bluetooth = settings->statusShowBluetooth();
    switches.water = settings->statusShowWater();
    s.items = F::visibleItems(settings->statusOrder(), switches, m_battery.has_value());

    const QDateTime tickTime = m_tickTime.toTimeZone(zone);
    s.dateText = F::dateText(tickTime, settings->language());
    s.clockText =
        F::clockText(tickTime, locale, settings->clock24Hour(), settings->clockShowSeconds());

    // Without a reading both texts stay empty, and visibleItems() has already left the battery
    // out.
    if (m_battery) {
        s.batterySymbol = F::batterySymbol(*m_battery);
        s.batteryText = F::batteryText(*m_battery);
    }

    // The day is judged by the present time, not by the last tick, which may be almost an hour old
    // while idle: a recompute at 00:10 after a tick at 23:30 already starts the new day at 0.
    s.waterConsumed = F::waterConsumedToday(settings->waterConsumedML(),
                                            settings->waterConsumedDate(), m_clock.now(), zone);
    s.waterFraction = F::waterFraction(s.waterConsumed, settings->waterDailyGoalML());
    s.waterText = F::waterText(s.waterConsumed);
    s.waterHelp = L(QStringLiteral("statusbar.waterHelp"),
                    {s.waterConsumed, settings->waterDailyGoalML(), settings->waterPerDrinkML()});
    s.waterColor = waterAccent(settings->waterTheme());
    return s;
}

QStringList StatusCornerModel::items() const {
    QStringList views;
    for (const StatusItem item : m_state.items) {
        switch (item) {
        case StatusItem::date:
            views.append(QStringLiteral("dateItem"));
            break;
        case StatusItem::clock:
            views.append(QStringLiteral("clockItem"));
            break;
        case StatusItem::battery:
            views.append(QStringLiteral("batteryItem"));
            break;
        case StatusItem::bluetooth:
            views.append(QStringLiteral("bluetoothItem"));
            break;
        case StatusItem::water:
            views.append(QStringLiteral("waterItem"));
            break;
        }
    }
    return views;
}

void StatusCornerModel::logWaterDrink() {
    // The snapshot is not touched here; the new amount appears with the next recompute. Without
    // settings the call does nothing.
    if (m_settings)
        m_settings->logWaterDrink();
}

} // namespace nimbrel
