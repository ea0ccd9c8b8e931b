/*
 * Turns battery readings into values that QML can bind to. The model copies each reading into its
 * own fields and announces them with one shared signal, so symbol and text are always derived from
 * the same reading. The formatter keeps no state and maps its arguments to symbols, text and
 * colours.
 */
#include "app/SystemControls/Views/BatteryModels.h"

#include "app/SystemControls/Battery/BatteryFormat.h"
#include "platform/Icons/Ink.h"
#include "platform/PowerSource/PowerSource.h"

#include <QVariantList>

namespace nimbrel {

QObject* MiniBatteryModel::source() const {
    return m_source.data();
}

void MiniBatteryModel::setSource(QObject* source) {
    // An object of another type casts to null and is treated as no source, which reads as no
    // battery.
    auto* typed = qobject_cast<PowerSource*>(source);
    if (typed == m_source)
        return;
    // Without this the old source would go on triggering refreshes after being replaced.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = typed;
    if (m_source)
        connect(m_source, &PowerSource::changed, this, &MiniBatteryModel::refresh);
    emit sourceChanged();
    refresh();
}

void MiniBatteryModel::refresh() {
    // No source and an empty reading both end as 0 % and not charging, so repeated empty readings
    // compare equal and emit nothing.
    const auto reading = m_source ? m_source->read() : std::nullopt;
    const bool has = reading.has_value();
    const int percent = has ? reading->percent : 0;
    const bool charging = has && reading->charging;
    if (has == m_hasBattery && percent == m_percent && charging == m_charging)
        return;
    m_hasBattery = has;
    m_percent = percent;
    m_charging = charging;
    emit changed();
}

QString MiniBatteryModel::symbol() const {
    return m_hasBattery ? battery::levelSymbol(m_percent) : QStringLiteral("battery.slash");
}

QString MiniBatteryModel::text() const {
    return m_hasBattery ? battery::percentText(m_percent) : QStringLiteral("—");
}

QString BatteryFmtQml::levelSymbol(int percent) {
    return battery::levelSymbol(percent);
}

QString BatteryFmtQml::pillSymbol(int percent) {
    return battery::pillSymbol(percent);
}

QColor BatteryFmtQml::pillColor(int percent) {
    switch (battery::pillTint(percent)) {
    case battery::PillTint::red:
        return QColor(255, 59, 48);
    case battery::PillTint::yellow:
        return QColor(255, 204, 0);
    // Green leaves the switch for the return below, which also gives the function a result for a
    // value outside the enum.
    case battery::PillTint::green:
        break;
    }
    return QColor(52, 199, 89);
}

QColor BatteryFmtQml::boltInk(int percent, const QColor& tint) {
    return ink::on(battery::boltOnFill(percent) ? tint : QColor(Qt::black), ink::kSymbolContrast);
}

QString BatteryFmtQml::percentText(int percent) {
    return battery::percentText(percent);
}

QColor BatteryFmtQml::chargeTint(bool unplugged) {
    return unplugged ? QColor(255, 149, 0) : QColor(52, 199, 89);
}

QString BatteryFmtQml::chargeSymbol(bool unplugged) {
    return unplugged ? QStringLiteral("powerplug.fill") : QStringLiteral("bolt.fill");
}

QColor BatteryFmtQml::firstColor(const QVariantList& colors) {
    if (colors.isEmpty())
        return Qt::white;
    const QColor c = colors.first().value<QColor>();
    // An entry that does not convert to a valid colour is parsed as text; if that fails too, the
    // result is an invalid QColor, not white.
    return c.isValid() ? c : QColor(colors.first().toString());
}

} // namespace nimbrel
