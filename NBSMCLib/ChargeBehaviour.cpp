/*
 * Splits a kernel attribute's text into words, strips the brackets from the active one and tests
 * whether a word is on the resulting list.
 */
#include "NBSMCLib/ChargeBehaviour.h"

#include <algorithm>

namespace nimbrel {

bool ChargeBehaviour::offers(std::string_view behaviour) const {
    return std::find(choices.begin(), choices.end(), behaviour) != choices.end();
}

std::optional<ChargeBehaviour> parseChargeBehaviour(std::string_view text) {
    constexpr std::string_view space = " \t\n\r";
    ChargeBehaviour result;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(space, pos)) != std::string_view::npos) {
        // The last word may have no separator after it; min then turns npos into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of(space, pos), text.size());
        std::string_view word = text.substr(pos, end - pos);
        pos = end;
        const bool open = word.front() == '[';
        const bool close = word.back() == ']';
        if (open || close) {
            // Under three characters leaves no name between the brackets, so "[]" is refused.
            if (!open || !close || word.size() < 3 || result.active)
                return std::nullopt;
            word = word.substr(1, word.size() - 2);
            result.active = std::string(word);
        }
        if (word.find_first_of("[]") != std::string_view::npos)
            return std::nullopt;
        // The active word joins the choices without its brackets, so offers() finds it too.
        result.choices.emplace_back(word);
    }
    if (result.choices.empty())
        return std::nullopt;
    return result;
}

} // namespace nimbrel
