#pragma once

#include "tests/Music/MusicFixture.h"

#include <memory>

namespace nimbrel::test {

// One player's world for the view tests: a controller of its own on a scripted bus, with
// the fixture's clock, scheduler and lyric server. Several can live in one test.
struct PlayerWorld {
    PlayerWorld(std::unique_ptr<Settings> s, Clock& clock, ManualScheduler& scheduler,
                HttpClient& http, const MusicEndpoints& endpoints)
        : settings(std::move(s)),
          scheduler(scheduler),
          controller(*settings, clock, scheduler, http, bus, endpoints) {}

    // Starts with `players` and answers the first reading.
    void start(QList<PlayerState> players) {
        bus.players = std::move(players);
        controller.start();
        scheduler.runDue();
        bus.answerReads();
    }

    std::unique_ptr<Settings> settings;
    ManualScheduler& scheduler;
    FakePlayerBus bus;
    MusicController controller;
};

} // namespace nimbrel::test
