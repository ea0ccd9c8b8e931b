#pragma once

#include "platform/Backlight/Backlight.h"

#include <QDBusConnection>

#include <memory>

namespace nimbrel {

// Reads /sys/class/backlight/<device>/{brightness,max_brightness} and writes through
// logind's Session.SetBrightness, which lets the session's user change it without root.
// The device is the first by the kernel's own advice (firmware, then platform, then raw),
// names sorted within a type; it is chosen once.
class SysfsBacklight final : public Backlight {
public:
    explicit SysfsBacklight(QString root = QStringLiteral("/sys/class/backlight"),
                            QDBusConnection bus = QDBusConnection::systemBus());
    ~SysfsBacklight() override;

    bool available() override;
    std::optional<double> read() override;
    void set(double level) override;

    // The chosen device's name ("intel_backlight"); empty when there is none.
    QString device() const { return m_device; }
    // Raw value written for `level` on a device whose maximum is `maximum`.
    static quint32 rawValue(double level, qint64 maximum);

private:
    std::optional<qint64> readNumber(const QString& file) const;

    QString m_root;
    QDBusConnection m_bus;
    QString m_device;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_warned = false;
};

} // namespace nimbrel
