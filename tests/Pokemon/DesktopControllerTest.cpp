// When wild Pokémon appear on the desktop: the schedule on a manual clock with a fake panel
// and idle time, and the pause on sleep, lock and session switch from a mocked logind.
#include "tests/Pokemon/StoreFixture.h"

#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "platform/UserPresence/FakeUserPresence.h"
#include "tests/support/DbusMockBus.h"

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace nimbrel;
using namespace nimbrel::test;

namespace {

class FakePanels final : public PokemonEncounterPanels {
public:
    void show(QPointF origin) override {
        shown = true;
        origins.append(origin);
    }
    void close() override { shown = false; }
    std::optional<QRectF> screenArea() const override { return area; }
    QSizeF infoSize() override { return {282, 300}; }
    void showInfo(QPointF origin) override {
        infoShown = true;
        infoOrigins.append(origin);
    }
    void closeInfo() override { infoShown = false; }

    bool shown = false;
    bool infoShown = false;
    QList<QPointF> origins;
    QList<QPointF> infoOrigins;
    std::optional<QRectF> area = QRectF(0, 0, 1920, 1080);
};

struct DesktopController : StoreFixture {
    FakePanels panels;
    FakeIdleTime idle;
    std::unique_ptr<PokemonStore> store = makeStore();
    PokemonDesktopController controller{{*store, clock, scheduler, random, &idle, panels}};

    double now() { return store->now().secondsSinceReference(); }
    // Runs the clock second by second until the panel shows; the seconds it took.
    std::optional<int> secondsUntilShown(int limit) {
        for (int s = 1; s <= limit; ++s) {
            advance(1000);
            if (panels.shown)
                return s;
        }
        return std::nullopt;
    }
};

TEST_F(DesktopController, FirstEncounterComesFiveToFifteenSecondsAfterStart) {
    controller.start();
    ASSERT_TRUE(controller.nextEncounter());
    const double wait = *controller.nextEncounter() - now();
    EXPECT_GE(wait, 5);
    EXPECT_LE(wait, 15);
    EXPECT_TRUE(controller.ticking());
    const auto shownAfter = secondsUntilShown(16);
    ASSERT_TRUE(shownAfter);
    EXPECT_GE(*shownAfter, 5);
    EXPECT_TRUE(store->encounter());
    // The panel lies inside the screen, 18 points from its edges.
    const QPointF o = panels.origins.last();
    EXPECT_GE(o.x(), 18);
    EXPECT_LE(o.x(), 1920 - 18 - 120);
    EXPECT_GE(o.y(), 18);
    EXPECT_LE(o.y(), 1080 - 18 - 100);
}

TEST_F(DesktopController, AnIdleUserIsAskedAgainMinutesLater) {
    idle.value = 120;
    controller.start();
    EXPECT_FALSE(secondsUntilShown(16));
    ASSERT_TRUE(controller.nextEncounter());
    const double wait = *controller.nextEncounter() - now();
    EXPECT_GE(wait, 120 - 16);
    EXPECT_LE(wait, 480);
    idle.value = 119.9;
    EXPECT_TRUE(secondsUntilShown(481));
}

TEST_F(DesktopController, AnExpiredEncounterLeavesAndTheNextWaitsMinutes) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    advance(45000);
    EXPECT_FALSE(store->encounter());
    EXPECT_FALSE(panels.shown);
    const double wait = *controller.nextEncounter() - now();
    EXPECT_GE(wait, 119);
    EXPECT_LE(wait, 480);
}

TEST_F(DesktopController, ABallInTheAirIsNotDismissedByExpiry) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    advance(44000);
    random.queue(unitOutput(kMisses));
    store->throwBall(std::nullopt);
    advance(2000); // past the expiry, ball still in the air
    ASSERT_TRUE(store->encounter());
    EXPECT_TRUE(panels.shown);
    advance(5000);
    EXPECT_FALSE(store->encounter());
    EXPECT_FALSE(panels.shown);
}

TEST_F(DesktopController, SwitchingTheGameOffEndsEverythingUntilSwitchedOn) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    store->throwBall(std::nullopt);
    store->setEnabled(false);
    EXPECT_FALSE(store->encounter());
    EXPECT_FALSE(panels.shown);
    EXPECT_FALSE(controller.ticking());
    EXPECT_FALSE(controller.nextEncounter());
    store->setEnabled(true);
    const double wait = *controller.nextEncounter() - now();
    EXPECT_GE(wait, 5);
    EXPECT_LE(wait, 15);
    EXPECT_TRUE(controller.ticking());
}

TEST_F(DesktopController, AwayPausesAndTheReturnWaitsMinutes) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    controller.setPaused(true);
    EXPECT_FALSE(store->encounter());
    EXPECT_FALSE(panels.shown);
    EXPECT_FALSE(controller.ticking());
    advance(600000);
    EXPECT_FALSE(panels.shown);
    controller.setPaused(false);
    EXPECT_TRUE(controller.ticking());
    const double wait = *controller.nextEncounter() - now();
    EXPECT_GE(wait, 120);
    EXPECT_LE(wait, 480);
}

TEST_F(DesktopController, StopLeavesTheStoreAloneAndStartTwiceChangesNothing) {
    controller.start();
    const auto next = controller.nextEncounter();
    controller.start();
    EXPECT_EQ(controller.nextEncounter(), next);
    ASSERT_TRUE(secondsUntilShown(16));
    controller.stop();
    EXPECT_TRUE(store->encounter());
    EXPECT_FALSE(panels.shown);
    EXPECT_FALSE(controller.ticking());
}

// Between encounters the controller sleeps until the next thing falls due instead of looking
// every second: its wake-ups, on a scheduler of its own, come at the next spawn attempt, at a
// waiting encounter's expiry, or after the longest sleep, and each finds something to do.
TEST_F(DesktopController, WakesOnlyWhenSomethingFallsDue) {
    ManualScheduler wakes{clock};
    PokemonDesktopController own{{*store, clock, wakes, random, &idle, panels}};
    own.start();
    int encounters = 0;
    const double end = now() + 1800;
    // Polling once a second would need 1800 wake-ups for the half hour.
    for (int i = 0; i < 200 && now() < end; ++i) {
        const std::optional<std::chrono::milliseconds> delay = wakes.nextDelay();
        ASSERT_TRUE(delay);
        const bool hadEncounter = store->encounter().has_value();
        const std::optional<double> due = own.nextDue();
        ASSERT_TRUE(due);
        if (*due > now()) {
            // Asleep exactly until it falls due (a millisecond past), or for the longest sleep.
            const auto exact = std::chrono::milliseconds(qint64(std::ceil((*due - now()) * 1000)));
            EXPECT_EQ(*delay, std::min(exact + std::chrono::milliseconds(1),
                                       PokemonDesktopController::kLongestSleep));
        }
        if (hadEncounter) {
            EXPECT_NEAR(*due, store->encounter()->expiresAt.secondsSinceReference(), 1e-9);
        }
        wakes.advance(*delay);
        scheduler.runDue();
        if (!hadEncounter && store->encounter())
            ++encounters;
        if (hadEncounter) { // the expiry: the encounter leaves
            EXPECT_FALSE(store->encounter());
        }
    }
    EXPECT_GE(now(), end);
    // Encounters kept coming and going on those wake-ups alone.
    EXPECT_GE(encounters, 3);
}

TEST_F(DesktopController, ATooSmallScreenGetsItsCorner) {
    panels.area = QRectF(100, 50, 130, 100);
    EXPECT_EQ(controller.randomOrigin({120, 100}), QPointF(118, 68));
    panels.area.reset();
    EXPECT_EQ(controller.randomOrigin({120, 100}), QPointF(0, 0));
}

// A new panel lands clear of the areas kept clear (the islands' windows): anywhere else on
// the screen, however the islands lie; anywhere at all when they leave no room.
TEST_F(DesktopController, ThePanelLandsClearOfTheIslands) {
    const QSizeF panel = PokemonEncounterPanels::kPanelSize;
    const struct {
        const char* name;
        QList<QRectF> kept;
        bool room;
    } cases[] = {
        {"one island at the top", {QRectF(530, 0, 860, 560)}, true},
        {"a wide island and one on the next screen",
         {QRectF(100, 0, 1720, 700), QRectF(2450, 0, 860, 560)},
         true},
        {"a band across the middle", {QRectF(0, 400, 1920, 200)}, true},
        {"islands leaving one narrow column",
         {QRectF(0, 0, 900, 1080), QRectF(1040, 0, 880, 1080)},
         true},
        {"the whole screen", {QRectF(0, 0, 1920, 1080)}, false},
    };
    const QRectF inside = panels.area->adjusted(18, 18, -18, -18);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.setKeepClear([&c] { return c.kept; });
        QRectF seen;
        for (int i = 0; i < 400; ++i) {
            const QRectF placed(controller.randomOrigin(panel), panel);
            ASSERT_TRUE(inside.contains(placed)) << placed.x() << "," << placed.y();
            seen |= placed;
            if (!c.room)
                continue;
            for (const QRectF& kept : c.kept)
                ASSERT_FALSE(placed.intersects(kept)) << "at " << placed.x() << "," << placed.y();
        }
        // Spread over the room there is, not stuck in one place.
        EXPECT_GT(seen.width() * seen.height(), 4 * panel.width() * panel.height());
    }
}

TEST_F(DesktopController, HoverOpensTheInformationPanelBesideAWaitingPokemon) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    ASSERT_TRUE(panels.onHover);
    panels.onHover(true);
    ASSERT_TRUE(panels.infoShown);
    const QPointF panel = controller.panelOrigin();
    EXPECT_EQ(panels.infoOrigins.last(),
              PokemonDesktopController::infoOrigin(panel, {282, 300}, *panels.area));
    // Leaving the Pokémon for the information panel within 0.35 s keeps it open.
    panels.onHover(false);
    advance(300);
    panels.onHover(true);
    advance(1000);
    EXPECT_TRUE(panels.infoShown);
    EXPECT_EQ(panels.infoOrigins.size(), 1);
    // Leaving both for 0.35 s closes it.
    panels.onHover(false);
    advance(349);
    EXPECT_TRUE(panels.infoShown);
    advance(1);
    EXPECT_FALSE(panels.infoShown);
    // A throw closes it, and hovering during the throw opens nothing.
    panels.onHover(true);
    ASSERT_TRUE(panels.infoShown);
    store->throwBall(PokemonBall::poke);
    EXPECT_FALSE(panels.infoShown);
    panels.onHover(true);
    EXPECT_FALSE(panels.infoShown);
}

TEST_F(DesktopController, AMegaStoneGetsNoInformationPanel) {
    controller.start();
    placeEncounter(*store, {6, false}, QStringLiteral("charizardite-x"));
    ASSERT_TRUE(panels.shown);
    panels.onHover(true);
    EXPECT_FALSE(panels.infoShown);
}

TEST_F(DesktopController, ScreenChangesCloseTheInformationPanelAndMoveThePokemon) {
    controller.start();
    ASSERT_TRUE(secondsUntilShown(16));
    panels.onHover(true);
    ASSERT_TRUE(panels.infoShown);
    // The screen under the pointer is now a small one to the right.
    panels.area = QRectF(1920, 0, 800, 600);
    controller.screensChanged();
    EXPECT_FALSE(panels.infoShown);
    EXPECT_TRUE(panels.shown);
    const QPointF o = panels.origins.last();
    EXPECT_EQ(controller.panelOrigin(), o);
    EXPECT_TRUE(QRectF(1920 + 18, 18, 800 - 36, 600 - 36)
                    .contains(QRectF(o, PokemonEncounterPanels::kPanelSize)));
}

TEST(InformationPanelPlace, BesideThePokemonAndInsideTheScreen) {
    const QRectF screen(0, 0, 1920, 1080);
    const QSizeF info(282, 300);
    struct Row {
        const char* what;
        QPointF panel;
        QPointF expected;
    };
    const Row table[] = {
        // Centre (160, 450): 34 to the right, vertically centred.
        {"right of the centre", {100, 400}, {194, 300}},
        // Centre (1800, 450): 1834 + 282 > 1912, so left: 1800 − 34 − 282.
        {"flips left near the right edge", {1740, 400}, {1484, 300}},
        // Centre (160, 68): 68 − 150 < 8, kept 8 from the top.
        {"kept off the top edge", {100, 18}, {194, 8}},
        {"kept off the bottom edge", {100, 962}, {194, 1080 - 8 - 300}},
    };
    for (const Row& row : table)
        EXPECT_EQ(PokemonDesktopController::infoOrigin(row.panel, info, screen), row.expected)
            << row.what;
}

// logind on a private system bus: sleep, lock and a session switch each count as away.
TEST(LogindPresence, SleepLockAndSessionSwitchAreAway) {
    DbusMockBus bus;
    if (const QString why = bus.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    bus.startMock(QStringLiteral("logind"), QString(), QStringLiteral("org.freedesktop.login1"));
    const QString login = QStringLiteral("org.freedesktop.login1");
    const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
    bus.callOrFail(login, QStringLiteral("/org/freedesktop/login1"), mock,
                   QStringLiteral("AddSeat"), {QStringLiteral("seat0")});
    bus.callOrFail(
        login, QStringLiteral("/org/freedesktop/login1"), mock, QStringLiteral("AddSession"),
        {QStringLiteral("auto"), QStringLiteral("seat0"), 1000u, QStringLiteral("user"), true});
    auto presence = createLogindSessionPresence(bus.bus(), bus.bus());
    QTRY_VERIFY_WITH_TIMEOUT(!presence->property("sessionPath").toString().isEmpty(), 5000);
    QSignalSpy changes(presence.get(), &SessionPresence::awayChanged);
    const QString session = presence->property("sessionPath").toString();

    auto emitSignal = [&](const QString& path, const QString& interface, const QString& name,
                          const QString& signature, const QVariantList& args) {
        bus.callOrFail(login, path, mock, QStringLiteral("EmitSignal"),
                       {interface, name, signature, args});
    };
    emitSignal(QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
               QStringLiteral("b"), {true});
    QTRY_VERIFY_WITH_TIMEOUT(presence->away(), 5000);
    emitSignal(QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
               QStringLiteral("b"), {false});
    QTRY_VERIFY_WITH_TIMEOUT(!presence->away(), 5000);

    bus.callOrFail(login, session, QStringLiteral("org.freedesktop.login1.Session"),
                   QStringLiteral("Lock"));
    QTRY_VERIFY_WITH_TIMEOUT(presence->away(), 5000);
    emitSignal(session, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"),
               QString(), {});
    QTRY_VERIFY_WITH_TIMEOUT(!presence->away(), 5000);

    bus.callOrFail(login, session, mock, QStringLiteral("UpdateProperties"),
                   {QStringLiteral("org.freedesktop.login1.Session"),
                    QVariantMap{{QStringLiteral("Active"), false}}});
    QTRY_VERIFY_WITH_TIMEOUT(presence->away(), 5000);
    EXPECT_EQ(changes.count(), 5);
}

} // namespace
