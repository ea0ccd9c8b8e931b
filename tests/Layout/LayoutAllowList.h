#pragma once

#include "tests/Layout/LayoutCheck.h"

#include <QString>

#include <vector>

namespace nimbrel::test::layout {

// A finding the view asks for: a text its design keeps to one line and ends with an
// ellipsis, and why.
struct Allowance {
    FindingKind kind;
    const char* view; // a regular expression the finding's view must match in full
    const char* item; // a regular expression the finding's item must match in full
    const char* reason;
};

// The one list of findings the layout check lets pass.
const std::vector<Allowance>& allowList();

// The entry that lets `finding` pass, or null.
const Allowance* allowance(const Finding& finding);

} // namespace nimbrel::test::layout
