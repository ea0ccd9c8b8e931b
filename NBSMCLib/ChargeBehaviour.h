#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// A battery's charge_behaviour attribute: the behaviours it offers, with the active one in
// brackets ("[auto] inhibit-charge force-discharge").
struct ChargeBehaviour {
    static constexpr std::string_view autoCharge = "auto";
    static constexpr std::string_view inhibitCharge = "inhibit-charge";

    std::vector<std::string> choices;
    std::optional<std::string> active;

    bool offers(std::string_view behaviour) const;
};

// None for text that is not such a list: no choices, an unbalanced bracket, or more than one
// active behaviour.
std::optional<ChargeBehaviour> parseChargeBehaviour(std::string_view text);

} // namespace nimbrel
