/*
 * Gives settings tests a controlled world: env() bundles the fixture's fakes into a
 * SettingsEnvironment, and live(), pristine() and liveWith() build Settings on it. The instances
 * share the fixture's defaults, clock and scheduler, so a test can change these after construction
 * and ask the same instance again. They borrow those objects and must be destroyed before the
 * fixture.
 */
#pragma once

#include "app/Localization/CurrentLanguage.h"
#include "app/Settings/Settings.h"
#include "app/Settings/SettingsStore.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/TempHome.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>

namespace nimbrel::test {

// A settings environment made of fakes: memory defaults, a manual clock and scheduler,
// a temporary home, sequential identities, and German as the system's language.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() {
        qputenv("LANGUAGE", "de_DE");
        setCurrentAppLang(AppLang::vi);
    }
    ~SettingsFixture() override { qunsetenv("LANGUAGE"); }

    SettingsEnvironment env() {
        SettingsEnvironment e;
        e.defaults = &defaults;
        e.clock = &clock;
        e.scheduler = &scheduler;
        e.paths = Paths::fromEnvironment(QProcessEnvironment::systemEnvironment());
        e.timeZone = QTimeZone(7 * 3600);
        // The callbacks capture the fixture, so they read its fields at the time of the call; a
        // copied value would miss later changes.
        e.notchWidth = [this] {
            return notchWidth;
        };
        e.agentsActive = [this] {
            return agentsActive;
        };
        e.equalizerAvailable = [this] {
            return equalizerAvailable;
        };
        e.newId = [this] {
            // The counter is raised before use, so identities start at 1 and do not repeat between
            // instances in one test.
            return QUuid(quint32(++idCount), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        };
        return e;
    }

    std::unique_ptr<Settings> live() { return std::make_unique<Settings>(env()); }
    std::unique_ptr<Settings> pristine() {
        return std::make_unique<Settings>(Settings::Template{}, env());
    }

    // Stores `document` as the settings document and starts a live instance on it.
    std::unique_ptr<Settings> liveWith(const QVariantMap& document) {
        // The document must be stored before live() constructs the instance that reads it.
        defaults.setValue(SettingsStore::documentKey, document);
        return live();
    }

    QVariantMap storedDocument() const {
        return defaults.value(SettingsStore::documentKey).toMap();
    }

    TempHome home;
    MemoryUserDefaults defaults;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc())};
    // Declared after the clock, because members are initialized in declaration order and this one
    // is built from it.
    ManualScheduler scheduler{clock};
    std::optional<double> notchWidth;
    bool agentsActive = false;
    bool equalizerAvailable = true;
    int idCount = 0;
};

} // namespace nimbrel::test
