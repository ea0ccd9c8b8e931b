#pragma once

#include "platform/DdcBus/DdcBus.h"

namespace nimbrel {

// The kernel's DRM connectors (/sys/class/drm/card*-*) and their DDC buses through
// i2c-dev (/dev/i2c-N). `sysRoot` and `devRoot` are "/sys/class/drm" and "/dev" outside
// tests.
class I2cDevDdcBus final : public DdcBus {
public:
    explicit I2cDevDdcBus(QString sysRoot = QStringLiteral("/sys/class/drm"),
                          QString devRoot = QStringLiteral("/dev"));

    QList<DdcPort> ports() override;
    DdcAccess access() override;
    bool write(const DdcPort& port, const QByteArray& message) override;
    std::optional<QByteArray> read(const DdcPort& port, int length) override;

    // The DDC/CI source address prefixed to every message.
    static constexpr unsigned char kSourceAddress = 0x51;
    static constexpr int kMonitorAddress = 0x37;

private:
    // Every connected connector with a DDC bus, internal ones included.
    QList<DdcPort> scan() const;
    QString devicePath(int bus) const;

    QString m_sysRoot;
    QString m_devRoot;
};

} // namespace nimbrel
