#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace nimbrel {

// One display data channel: the I2C bus a connected monitor's DDC lines are wired to.
struct DdcPort {
    // The kernel's connector name without the card prefix ("DP-1", "HDMI-A-2").
    QString connector;
    // N of /dev/i2c-N; -1 when the connector has no DDC bus.
    int bus = -1;
    // The monitor's EDID as the kernel read it (empty when unknown).
    QByteArray edid;
    // Whether the connector is an internal panel (eDP, LVDS, DSI).
    bool internal = false;
};

// Why no display can be controlled over DDC/CI, as far as the bus layer can tell.
enum class DdcAccess {
    ok,
    // No connector reports a DDC bus: no DRM driver, or nothing connected.
    noBuses,
    // The connectors have DDC buses but /dev/i2c-* is missing: the i2c-dev module is not
    // loaded.
    noI2cDev,
    // /dev/i2c-* exists but this user may not open it.
    noPermission,
};

// Raw DDC/CI transport at the monitor's address 0x37. A message is the part after the
// source address 0x51, which the transport sends first; a reply is read as it comes.
// Blocking; called on the DDC worker only.
class DdcBus {
public:
    virtual ~DdcBus() = default;

    // The connected external monitors that have a DDC bus, in the kernel's order.
    virtual QList<DdcPort> ports() = 0;
    virtual DdcAccess access() = 0;
    virtual bool write(const DdcPort& port, const QByteArray& message) = 0;
    virtual std::optional<QByteArray> read(const DdcPort& port, int length) = 0;
};

} // namespace nimbrel
