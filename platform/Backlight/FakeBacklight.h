/*
 * An in-memory backlight whose presence, level and read failures are plain public fields, with a
 * record of each level asked for.
 */
#pragma once

#include "platform/Backlight/Backlight.h"

#include <QList>

#include <algorithm>

namespace nimbrel {

class FakeBacklight final : public Backlight {
public:
    bool present = true;
    double level = 0.5;
    bool readFails = false;
    QList<double> written;

    bool available() override { return present; }
    std::optional<double> read() override {
        if (!present || readFails)
            return std::nullopt;
        return level;
    }
    // Records the value before clamping: set(1.5) appends 1.5 while level becomes 1.0.
    void set(double value) override {
        written.append(value);
        level = std::clamp(value, 0.0, 1.0);
    }
};

} // namespace nimbrel
