#pragma once

#include "app/Island/Welcome/WelcomeCenter.h"
#include "tests/Settings/SettingsFixture.h"

#include <memory>

namespace nimbrel::test {

// Live settings for a start of the application with the game on, in English: the welcome
// already seen (due 1.2 s into the start, it would take the island over on a machine busy
// enough to be slower than that), and neither the equaliser nor the weather started.
class GameStartupFixture : public SettingsFixture {
protected:
    GameStartupFixture() {
        settings->setLanguage(AppLang::en);
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
        settings->setEqEnabled(false);
        settings->setWeatherEnabled(false);
        settings->setPokemonEnabled(true);
    }

    std::unique_ptr<Settings> settings = live();
};

} // namespace nimbrel::test
