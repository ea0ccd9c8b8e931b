#pragma once

#include "platform/PowerSource/PowerSource.h"

namespace nimbrel {

// A power source whose reading the test sets. Every set announces a change, even to the
// same reading, as a real backend may.
class FakePowerSource final : public PowerSource {
    Q_OBJECT
public:
    explicit FakePowerSource(std::optional<BatteryReading> reading = std::nullopt,
                             QObject* parent = nullptr)
        : PowerSource(parent), m_reading(reading) {}

    std::optional<BatteryReading> read() const override {
        ++m_reads;
        return m_reading;
    }

    void setReading(std::optional<BatteryReading> reading) {
        m_reading = reading;
        emit changed();
    }
    // Changes the reading without a notification, as a source that is only polled does.
    void setReadingSilently(std::optional<BatteryReading> reading) { m_reading = reading; }

    int readCount() const { return m_reads; }

private:
    std::optional<BatteryReading> m_reading;
    mutable int m_reads = 0;
};

} // namespace nimbrel
