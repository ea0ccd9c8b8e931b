/*
 * Turns the devices the source reports as connected into display records and publishes them to the
 * views as a list of maps. After start(), announcements from the source and changes of three
 * settings all lead to refresh(), which rebuilds the whole list and signals only when it differs
 * from the one held. While the status corner does not show Bluetooth the rebuilt list is empty, so
 * turning the item off clears it by the same path. The conversion functions keep no state.
 */
#include "app/SystemControls/Bluetooth/BluetoothController.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/SystemControlsLog.h"

#include <QVariantMap>

#include <algorithm>

namespace nimbrel {

namespace bluetooth {

// Names must match exactly; an empty or unlisted one gets the general radio-wave symbol.
QString symbolFor(const QString& icon) {
    if (icon == QLatin1String("audio-headset") || icon == QLatin1String("audio-headphones"))
        return QStringLiteral("airpodspro");
    if (icon == QLatin1String("input-keyboard"))
        return QStringLiteral("keyboard");
    if (icon == QLatin1String("input-mouse"))
        return QStringLiteral("magicmouse");
    if (icon == QLatin1String("audio-speakers") || icon == QLatin1String("audio-card"))
        return QStringLiteral("hifispeaker");
    if (icon == QLatin1String("input-tablet"))
        return QStringLiteral("trackpad");
    return QStringLiteral("dot.radiowaves.left.and.right");
}

QString batteryDetail(const BTDevice& device) {
    QStringList parts;
    const std::pair<const std::optional<int>&, const char*> levels[] = {
        {device.batteryLeft, "statusbar.btLeft"},
        {device.batteryRight, "statusbar.btRight"},
        {device.batteryCase, "statusbar.btCase"}};
    // Table order is display order, and an absent level adds no part: left 80 and right 75 without
    // a case level give two parts and one separator.
    for (const auto& [level, key] : levels)
        if (level)
            parts << L(QLatin1String(key), {QString::number(*level)});
    return parts.join(QStringLiteral(" · "));
}

BTDevice fromSystem(const BluetoothDevice& device) {
    BTDevice d;
    d.id = device.address.isEmpty() ? device.name : device.address;
    d.name = device.name;
    d.symbol = symbolFor(device.icon);
    d.battery = device.battery;
    return d;
}

} // namespace bluetooth

BluetoothController::BluetoothController(Settings& settings, BluetoothSource& source,
                                         QObject* parent)
    : QObject(parent), m_settings(settings), m_source(&source) {}

bool BluetoothController::needed() const {
    return m_settings.statusCornerEnabled() && m_settings.statusShowBluetooth();
}

void BluetoothController::start() {
    if (m_started)
        return;
    // Set before connecting, since a second start() would double each connection and run refresh()
    // twice per change.
    m_started = true;
    connect(m_source, &BluetoothSource::changed, this, &BluetoothController::refresh);
    connect(&m_settings, &Settings::statusCornerEnabledChanged, this,
            &BluetoothController::refresh);
    connect(&m_settings, &Settings::statusShowBluetoothChanged, this,
            &BluetoothController::refresh);
    // needed() does not look at this setting; the change only prompts a fresh reading of the
    // source.
    connect(&m_settings, &Settings::bluetoothEnabledChanged, this, &BluetoothController::refresh);
    refresh();
}

void BluetoothController::refresh() {
    QList<BTDevice> next;
    // The guarded pointer turns null when the source is destroyed, and the next refresh then
    // empties the list.
    if (needed() && m_source)
        for (const BluetoothDevice& device : m_source->connectedDevices())
            next.append(bluetooth::fromSystem(device));
    // The comparison covers every field and the order, so a changed battery level or a reordered
    // list also counts as a change.
    if (next == m_devices)
        return;
    // Stored before the signal, so a view that reads the property in response gets the new list.
    m_devices = next;
    // Tests whether a level is present, not its value: a device at 0% is counted.
    const auto withBattery =
        std::count_if(next.cbegin(), next.cend(), [](const BTDevice& d) { return d.battery; });
    qCInfo(lcSystemControls, "Bluetooth: %d connected device(s), %d with a battery level",
           int(next.size()), int(withBattery));
    emit devicesChanged();
}

QVariantList BluetoothController::devicesVariant() const {
    QVariantList out;
    for (const BTDevice& d : m_devices) {
        QVariantMap map{{QStringLiteral("id"), d.id},
                        {QStringLiteral("name"), d.name},
                        {QStringLiteral("symbol"), d.symbol},
                        {QStringLiteral("detail"), bluetooth::batteryDetail(d)}};
        if (d.battery)
            map.insert(QStringLiteral("battery"), *d.battery);
        out.append(map);
    }
    return out;
}

} // namespace nimbrel
