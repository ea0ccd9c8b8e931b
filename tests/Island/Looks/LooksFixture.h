#pragma once

#include "app/Settings/Settings.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <memory>

namespace nimbrel::test {

// Pristine settings on fakes (memory defaults, manual clock), never saved.
class LooksFixture : public ::testing::Test {
protected:
    LooksFixture() {
        SettingsEnvironment env;
        env.defaults = &defaults;
        env.clock = &clock;
        env.scheduler = &scheduler;
        env.paths = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
        settings = std::make_unique<Settings>(Settings::Template{}, env);
    }

    TempHome home;
    MemoryUserDefaults defaults;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc())};
    ManualScheduler scheduler{clock};
    std::unique_ptr<Settings> settings;
};

} // namespace nimbrel::test
