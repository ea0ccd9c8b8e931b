#include "app/Shell/DeveloperSwitches.h"

namespace nimbrel {

std::vector<DeveloperSwitch> developerSwitches() {
    // Each entry gets its operation from the part it renders as that part is built.
    return {
        {QStringLiteral("--contact-sheet"), {}}, {QStringLiteral("--eq-sheet"), {}},
        {QStringLiteral("--qc-sheet"), {}},      {QStringLiteral("--ddc-probe"), {}},
        {QStringLiteral("--grid-sheet"), {}},    {QStringLiteral("--island-match"), {}},
        {QStringLiteral("--grid-sizes"), {}},
    };
}

std::optional<DeveloperSwitch> findDeveloperSwitch(const std::vector<DeveloperSwitch>& table,
                                                   const QStringList& arguments) {
    for (const DeveloperSwitch& entry : table)
        if (arguments.contains(entry.name))
            return entry;
    return std::nullopt;
}

} // namespace nimbrel
