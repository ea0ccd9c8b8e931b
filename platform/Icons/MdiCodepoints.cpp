/*
 * Looks up icon code points by binary search in a constant table compiled in from a generated
 * list.
 */
#include "platform/Icons/MdiCodepoints.h"

#include "platform/Icons/SortedTable.h"

#include <algorithm>
#include <iterator>

namespace nimbrel::mdi {
namespace {

constexpr Entry kEntries[] = {
#include "MdiCodepoints.inc"
};

// std::lower_bound needs this order; strictness also rules out duplicate names.
static_assert(isStrictlySortedBy(kEntries, [](const auto& row) { return row.name; }),
              "the generated icon table must be sorted by name");

} // namespace

std::span<const Entry> entries() {
    return kEntries;
}

std::optional<char32_t> codepoint(std::string_view iconName) {
    const auto it = std::lower_bound(
        std::begin(kEntries), std::end(kEntries), iconName,
        [](const Entry& entry, std::string_view name) { return entry.name < name; });
    // The search gives the first name not below the wanted one, which may be another icon or the
    // end.
    if (it == std::end(kEntries) || it->name != iconName)
        return std::nullopt;
    return it->codepoint;
}

} // namespace nimbrel::mdi
