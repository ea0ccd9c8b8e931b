#pragma once

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Pokemon/Encounters/PokemonEncounterPanel.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Shell/AppDelegate.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/WaitUntilStarted.h"

#include <QTest>

#include <gtest/gtest.h>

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

// A wild Pokémon summoned onto the desktop of the application `delegate` started: its
// window once shown, or null (the failure recorded).
inline PokemonEncounterPanelWindow* summonWildPokemon(AppDelegate& delegate) {
    // The desktop encounters start once the island has drawn.
    if (!waitUntilStarted(delegate)) {
        ADD_FAILURE() << "start-up does not finish";
        return nullptr;
    }
    PokemonStore& store = PokemonStore::shared();
    store.summon(false);
    if (!store.encounter()) {
        ADD_FAILURE() << "no wild Pokémon came";
        return nullptr;
    }
    PokemonEncounterPanelWindow* panel = delegate.pokemonEncounterWindow()->window();
    if (!panel || !QTest::qWaitFor([&] { return panel->isVisible(); }, 60000)) {
        ADD_FAILURE() << "the wild Pokémon's window does not show";
        return nullptr;
    }
    return panel;
}

} // namespace nimbrel::test
