#pragma once

#include "platform/PowerSource/PowerSource.h"

#include <QString>

namespace nimbrel {

// Reads the kernel's power-supply class folder (/sys/class/power_supply) at every read().
// The kernel sends no change notification there, so this source never emits changed();
// its callers poll.
class SysfsPowerSource final : public PowerSource {
    Q_OBJECT
public:
    static QString defaultRoot() { return QStringLiteral("/sys/class/power_supply"); }

    explicit SysfsPowerSource(QString root = defaultRoot(), QObject* parent = nullptr);

    std::optional<BatteryReading> read() const override;

    QString root() const { return m_root; }

private:
    QString m_root;
};

} // namespace nimbrel
