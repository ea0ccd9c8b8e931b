#pragma once

#include <QString>

#include <optional>

namespace nimbrel {

// The built-in panel's backlight. Main thread.
class Backlight {
public:
    virtual ~Backlight() = default;

    // Whether the machine has a panel backlight at all.
    virtual bool available() = 0;
    // The level, 0…1; nothing when it cannot be read now.
    virtual std::optional<double> read() = 0;
    // Asks for a level, 0…1 (clamped); returns at once.
    virtual void set(double level) = 0;
};

} // namespace nimbrel
