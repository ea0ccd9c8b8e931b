#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QDBusConnection;

namespace nimbrel {

// The internal battery as the charge peek and the battery views see it.
struct BatteryReading {
    int percent = 0;       // 0…100, current ÷ full capacity, rounded
    bool charging = false; // the battery is taking charge right now
    bool plugged = false;  // running on external power (charging or not)

    friend bool operator==(const BatteryReading&, const BatteryReading&) = default;
};

// Where the machine takes its power from. Lives on the main thread; read() never blocks, so
// callers may poll it from a timer.
class PowerSource : public QObject {
    Q_OBJECT
public:
    explicit PowerSource(QObject* parent = nullptr) : QObject(parent) {}

    // None when the machine has no internal battery (or nothing could be read).
    virtual std::optional<BatteryReading> read() const = 0;

signals:
    // The power source or the battery changed. It may be spurious, and a backend without
    // change notification never emits it: callers poll as well.
    void changed();
};

// UPower over the system bus when that service is there, else the kernel's power-supply
// folder. Decided at once with a check bounded to ~100 ms, so a missing or stuck system bus
// cannot stall start-up. `parent` only places the object in the tree; the pointer owns it.
std::unique_ptr<PowerSource> createSystemPowerSource(QObject* parent = nullptr);

// The same choice for a given bus and power-supply folder.
std::unique_ptr<PowerSource> createPowerSource(const QDBusConnection& systemBus,
                                               const QString& powerSupplyRoot,
                                               QObject* parent = nullptr);

} // namespace nimbrel
