/*
 * Answers asleep() with whatever the test has put in `value`, and counts the calls.
 */
#pragma once

#include "platform/DisplayPower/DisplayPower.h"

namespace nimbrel {

class FakeDisplayPowerState final : public DisplayPowerState {
public:
    std::optional<bool> asleep() override {
        ++reads;
        return value;
    }
    // Set to nullopt to play a failed read.
    std::optional<bool> value = false;
    int reads = 0;
};

} // namespace nimbrel
