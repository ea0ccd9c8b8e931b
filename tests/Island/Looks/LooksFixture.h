#pragma once

#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QtPrinters.h"

#include <memory>

namespace nimbrel::test {

// Pristine settings on fakes (memory defaults, manual clock), never saved.
class LooksFixture : public SettingsFixture {
protected:
    std::unique_ptr<Settings> settings = pristine();
};

} // namespace nimbrel::test
