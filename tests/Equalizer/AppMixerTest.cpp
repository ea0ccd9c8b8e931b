// The per-application mixer on a fake sound server: grouping, listing, volumes, session
// lifetime and slot use.
#include "app/Equalizer/EqAppMixer.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// Drives the mixer from outside. A test fills the fake server's stream list and the stored
// volumes, starts the engine and enables the mixer, then moves a fake scheduler forward so that
// polls happen without real waiting. Results are read back from three places that must agree: the
// mixer's own rows and session count, the sessions held by the fake server, and the slots in the
// shared block. Streams and volumes go in before the start, because the first poll happens during
// it; later changes to the list show only at a later poll.
constexpr qint64 kOwnPid = 1000;

class FakeAppAudio final : public AppAudio {
public:
    QList<AppStream> streams() override { return list; }
    // A pid without an entry has parent 1, so a walk up the process tree ends there and a test
    // names only the links it cares about.
    qint64 parentOf(qint64 pid) override { return parents.value(pid, 1); }
    quint64 createSession(const QString& key, EqAppSlot&, EqShared&, double) override {
        // Counted before the failure check, so refused attempts count as well.
        ++creates;
        if (failCreate)
            return 0;
        // The increment comes first, so handles start at 1 and stay apart from the 0 that reports
        // failure.
        sessions.insert(++nextHandle, {key, {}});
        return nextHandle;
    }
    void setSessionStreams(quint64 session, const QSet<quint32>& streams) override {
        // The new set replaces the old one entirely, so the caller passes the full set of streams
        // each time and not just the additions.
        sessions[session].second = streams;
        ++moves;
    }
    void destroySession(quint64 session) override { sessions.remove(session); }
    bool sessionAlive(quint64 session) const override { return sessions.contains(session); }

    // Gives an empty set both for a key without a session and for a session without streams; tests
    // that must tell these apart also check the session count.
    QSet<quint32> routedFor(const QString& key) const {
        for (const auto& s : sessions)
            if (s.first == key)
                return s.second;
        return {};
    }

    QList<AppStream> list;
    QHash<qint64, qint64> parents;
    // Handle to application key and routed streams. A handle missing from here counts as dead, so
    // clearing the map imitates a server that lost its sessions.
    QMap<quint64, std::pair<QString, QSet<quint32>>> sessions;
    quint64 nextHandle = 0;
    int creates = 0;
    int moves = 0;
    bool failCreate = false;
};

// The flags come in the opposite order to AppStream, which takes playing before regular; the body
// swaps them.
AppStream app(quint32 id, qint64 pid, const char* appId, const char* name, bool regular = true,
              bool playing = false) {
    return AppStream{id,      pid,    QString::fromLatin1(appId), QString::fromLatin1(name),
                     playing, regular};
}

class AppMixerTest : public test::SettingsFixture {
protected:
    AppMixerTest() {
        settings = pristine();
        mixer = std::make_unique<EqAppMixer>(shared, &audio, clock, scheduler, kOwnPid);
        mixer->setSettings(settings.get());
    }
    // The mixer needs both the engine and its own switch on. Sessions for stored volumes exist as
    // soon as this returns, without any scheduler time passing.
    void run() {
        mixer->engineStarted(QStringLiteral("test-sink"), 48000);
        mixer->mixerEnabledChanged(true);
    }
    // Null when the application is not listed. Tests that dereference the result directly rely on
    // a poll having listed it already.
    const EqAppMixer::AppEntry* row(const QString& key) {
        for (const auto& r : mixer->apps())
            if (r.key == key)
                return &r;
        return nullptr;
    }
    int activeSlots() const {
        int n = 0;
        for (const auto& s : shared.appSlots)
            n += s->active.load() ? 1 : 0;
        return n;
    }

    EqShared shared;
    FakeAppAudio audio;
    std::unique_ptr<Settings> settings;
    // Declared last so that it is destroyed first, before the settings, fake server and shared
    // block it was given.
    std::unique_ptr<EqAppMixer> mixer;
};

TEST_F(AppMixerTest, HelpersFoldIntoTheirApplicationAndOurOwnAreIgnored) {
    audio.list = {app(1, 200, "org.mozilla.firefox", "Firefox"),
                  app(2, 201, "", "Web Content", false, true), // child of the browser
                  app(3, 202, "", "GPU", false, true),         // grandchild
                  app(4, kOwnPid, "", "Nimbrel", false, true),
                  app(5, 300, "", "our helper", false, true), // started by us
                  app(6, 400, "", "mpv", false, true)};
    audio.parents = {{201, 200}, {202, 201}, {300, kOwnPid}};
    settings->setEqAppVolumes({{"org.mozilla.firefox", 0.5}});
    run();

    ASSERT_EQ(mixer->apps().size(), 2);
    const auto* firefox = row("org.mozilla.firefox");
    ASSERT_NE(firefox, nullptr);
    // The row carries the pid of the application itself, not that of a helper or a stream id. Pid
    // 202 gets there in two steps, 202 to 201 to 200.
    EXPECT_EQ(firefox->id, 200);
    EXPECT_TRUE(firefox->playing) << "a playing helper makes its application play";
    EXPECT_DOUBLE_EQ(firefox->volume, 0.5);
    EXPECT_NE(row("pid.400"), nullptr);
    EXPECT_EQ(audio.routedFor("org.mozilla.firefox"), (QSet<quint32>{1, 2, 3}));
    // Only Firefox takes a slot; mpv is listed but stays at 100 %.
    EXPECT_EQ(activeSlots(), 1);
}

TEST_F(AppMixerTest, ListingRulesAndOrder) {
    audio.list = {app(1, 10, "b.app", "Beta"),
                  app(2, 11, "a.app", "alpha"),
                  app(3, 9, "c.app", "alpha"),
                  app(4, 12, "idle.daemon", "Idle", false, false),
                  app(5, 13, "loud.daemon", "Loud", false, true),
                  app(6, 14, "tuned.daemon", "", false, false)};
    settings->setEqAppVolumes({{"tuned.daemon", 1.5}});
    run();
    QStringList keys;
    for (const auto& r : mixer->apps())
        keys << r.key;
    // Sorted by name regardless of case: alpha, alpha, Beta, daemon, Loud. The two alphas are
    // settled by pid, 9 before 11, as their keys or stream ids would give the reverse. The idle
    // daemon is absent because it is neither regular nor playing and has no stored volume; a
    // stored volume alone lists the tuned one.
    EXPECT_EQ(keys, (QStringList{"c.app", "a.app", "b.app", "tuned.daemon", "loud.daemon"}));
    EXPECT_EQ(row("tuned.daemon")->name, "daemon") << "no name: the last part of the id";
}

TEST_F(AppMixerTest, VolumesAreClampedAndUnityIsForgotten) {
    audio.list = {app(1, 10, "org.example.player", "Player")};
    run();
    const auto entry = mixer->apps().at(0);
    const struct {
        // The order matters, since all cases share one settings object: 1.0 has to remove the 0.5
        // stored before it, and NaN the 0.0. 1.0005 is close enough to unity to count as it.
        double set;
        std::optional<double> stored;
    } cases[] = {{0.5, 0.5}, {1.0, {}}, {1.0005, {}}, {2.7, 2.0}, {-1, 0.0}, {std::nan(""), {}}};
    for (const auto& c : cases) {
        mixer->setVolume(entry, c.set);
        const RealMap stored = settings->eqAppVolumes();
        if (c.stored) {
            // The fallback of -1 lies outside the range of stored volumes, so a missing entry
            // fails here instead of passing for 0.
            EXPECT_DOUBLE_EQ(stored.value("org.example.player", -1), *c.stored) << c.set;
        } else {
            EXPECT_FALSE(stored.contains("org.example.player")) << c.set;
        }
    }

    // Values stored outside the mixer's range act as the nearest end, NaN as unity.
    settings->setEqAppVolumes({{"a", 5.0}, {"b", -3.0}, {"c", std::nan("")}});
    EXPECT_DOUBLE_EQ(mixer->volumeFor("a"), 2.0);
    EXPECT_DOUBLE_EQ(mixer->volumeFor("b"), 0.0);
    EXPECT_DOUBLE_EQ(mixer->volumeFor("c"), 1.0);
}

TEST_F(AppMixerTest, ProcessIdVolumesAreNeverStored) {
    settings->setEqAppVolumes({{"pid.77", 0.3}, {"org.kept", 0.4}});
    // A second mixer, because stored pid keys are dropped when the settings are handed over, and
    // the fixture's mixer received its settings before this entry was written.
    EqAppMixer fresh(shared, &audio, clock, scheduler, kOwnPid);
    fresh.setSettings(settings.get());
    EXPECT_EQ(settings->eqAppVolumes(), (RealMap{{"org.kept", 0.4}}));
    EXPECT_DOUBLE_EQ(fresh.volumeFor("pid.77"), 1.0) << "a reused pid inherits nothing";

    audio.list = {app(1, 77, "", "tool", false, true)};
    fresh.engineStarted("test-sink", 48000);
    fresh.mixerEnabledChanged(true);
    fresh.setVolume(fresh.apps().at(0), 0.2);
    EXPECT_EQ(settings->eqAppVolumes(), (RealMap{{"org.kept", 0.4}}));
    EXPECT_DOUBLE_EQ(fresh.volumeFor("pid.77"), 0.2);
    EXPECT_EQ(fresh.sessionCount(), 1);
}

TEST_F(AppMixerTest, VolumeChangeStartsSessionAtOnceButAtMostOncePerSecond) {
    audio.list = {app(1, 10, "one", "One"), app(2, 11, "two", "Two")};
    run();
    // The poll made by run() does not use up the once-per-second allowance, so this change gets
    // its session with no time passed.
    mixer->setVolume(*row("one"), 0.5);
    EXPECT_EQ(mixer->sessionCount(), 1);
    scheduler.advance(500ms);
    mixer->setVolume(*row("two"), 0.5);
    EXPECT_EQ(mixer->sessionCount(), 1) << "the second immediate poll came too soon";
    scheduler.advance(2500ms); // the timer's poll
    EXPECT_EQ(mixer->sessionCount(), 2);

    // With a session, a change only moves the slot's target gain.
    const int creates = audio.creates;
    mixer->setVolume(*row("one"), 1.0);
    EXPECT_EQ(audio.creates, creates);
    EXPECT_EQ(mixer->sessionCount(), 2) << "unity keeps the session running";
}

TEST_F(AppMixerTest, SessionEndsOnSecondPollWithoutItsApplication) {
    audio.list = {app(1, 10, "one", "One")};
    settings->setEqAppVolumes({{"one", 0.5}});
    run();
    ASSERT_EQ(audio.sessions.size(), 1);
    audio.list.clear();
    scheduler.advance(3s);
    EXPECT_EQ(audio.sessions.size(), 1) << "one missing poll is tolerated";
    scheduler.advance(3s);
    EXPECT_TRUE(audio.sessions.isEmpty());
    EXPECT_EQ(activeSlots(), 0);
    // The gain goes back to unity with the slot, so the 0.5 does not linger for the next
    // application.
    EXPECT_FLOAT_EQ(shared.appSlots[0]->gain.load(), 1.0f);
}

// A session the sound server lost (its connection was made again) is made again at the next
// poll: the application keeps its volume.
TEST_F(AppMixerTest, ALostSessionIsMadeAgain) {
    audio.list = {app(1, 200, "org.example.Player", "Player", true, true)};
    settings->setEqAppVolumes({{"org.example.Player", 0.5}});
    run();
    ASSERT_EQ(audio.sessions.size(), 1);
    audio.sessions.clear();
    // Polls directly, without moving the clock.
    mixer->pollTick();
    ASSERT_EQ(audio.sessions.size(), 1);
    EXPECT_EQ(audio.routedFor("org.example.Player"), (QSet<quint32>{1}));
    EXPECT_EQ(audio.creates, 2);
    // Still one, so the lost session's slot was not left active beside the new one.
    EXPECT_EQ(activeSlots(), 1);
    EXPECT_EQ(mixer->sessionCount(), 1);
}

TEST_F(AppMixerTest, StreamChangesAreRoutedLive) {
    audio.list = {app(1, 10, "one", "One")};
    settings->setEqAppVolumes({{"one", 0.5}});
    run();
    audio.list.append(app(7, 10, "one", "One"));
    scheduler.advance(3s);
    EXPECT_EQ(audio.creates, 1);
    EXPECT_EQ(audio.routedFor("one"), (QSet<quint32>{1, 7}));
}

TEST_F(AppMixerTest, TwelveSlotsThenWaitForAFreeOne) {
    RealMap volumes;
    for (int i = 0; i < 13; ++i) {
        // Padded to two digits, app00 to app12, so that order by name matches order by number and
        // app12 is the one left waiting.
        const QString key = QStringLiteral("app%1").arg(i, 2, 10, QLatin1Char('0'));
        audio.list.append(AppStream{quint32(i + 1), 100 + i, key, key, false, true});
        volumes.insert(key, 0.5);
    }
    settings->setEqAppVolumes(volumes);
    test::LogCapture log({"nimbrel.equalizer"});
    run();
    EXPECT_EQ(mixer->sessionCount(), 12);
    EXPECT_EQ(activeSlots(), 12);
    EXPECT_EQ(log.count("(12)"), 1);
    scheduler.advance(3s);
    EXPECT_EQ(log.count("(12)"), 2) << "logged again on every poll";

    audio.list.removeFirst(); // app00 quits
    // Polls come every 3 s: the first without app00 tolerates its absence, the second destroys the
    // session. The freed slot is not handed out in that same poll, hence 11 and not 12.
    scheduler.advance(6s);
    EXPECT_EQ(mixer->sessionCount(), 11) << "destroyed on the second poll without it";
    scheduler.advance(3s);
    EXPECT_EQ(mixer->sessionCount(), 12) << "the next poll takes the freed slot";
    EXPECT_NE(audio.routedFor("app12"), QSet<quint32>{});
}

TEST_F(AppMixerTest, DisablingOrStoppingEndsEverything) {
    audio.list = {app(1, 10, "one", "One")};
    settings->setEqAppVolumes({{"one", 0.5}});
    // The second pass also shows that the mixer starts again after being disabled, with the stored
    // volume bringing the session back.
    for (bool viaDisable : {true, false}) {
        run();
        ASSERT_EQ(mixer->sessionCount(), 1);
        viaDisable ? mixer->mixerEnabledChanged(false) : mixer->engineStopped();
        EXPECT_EQ(mixer->sessionCount(), 0);
        EXPECT_TRUE(audio.sessions.isEmpty());
        EXPECT_TRUE(mixer->apps().isEmpty());
        EXPECT_EQ(activeSlots(), 0);
        scheduler.advance(10s);
        EXPECT_EQ(mixer->sessionCount(), 0) << "no polling while off";
    }
}

TEST_F(AppMixerTest, FailedSessionLeavesSlotFreeAndIsRetried) {
    audio.list = {app(1, 10, "one", "One")};
    settings->setEqAppVolumes({{"one", 0.5}});
    audio.failCreate = true;
    run();
    EXPECT_EQ(mixer->sessionCount(), 0);
    EXPECT_EQ(activeSlots(), 0);
    audio.failCreate = false;
    scheduler.advance(3s);
    EXPECT_EQ(mixer->sessionCount(), 1);
}

TEST_F(AppMixerTest, SlotBuffersAreMadeOnlyWhenASessionTakesOne) {
    // Asks existing(), which reports a slot's buffers without making them, so counting does not
    // disturb the count.
    auto made = [this] {
        int n = 0;
        for (const auto& s : shared.appSlots)
            n += s.existing() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(made(), 0) << "nothing at start";
    audio.list = {app(1, 10, "one", "One"), app(2, 11, "two", "Two")};
    run();
    scheduler.advance(6s);
    EXPECT_EQ(made(), 0) << "listed applications at 100 % need no slot";

    mixer->setVolume(*row("one"), 0.5);
    EXPECT_EQ(made(), 1);
    EXPECT_NE(shared.appSlots[0].existing(), nullptr);
    mixer->setVolume(*row("two"), 1.5);
    // The change to "two" came in the same instant as the one to "one", too soon for another
    // immediate poll, so its session waits for the timer.
    scheduler.advance(3s);
    EXPECT_EQ(made(), 2);

    // A freed slot is kept and taken again; no third one is made.
    audio.list.removeFirst();
    scheduler.advance(6s);
    ASSERT_EQ(mixer->sessionCount(), 1);
    audio.list.append(app(3, 12, "three", "Three"));
    // The new application must be listed by a poll before its row can be used. By now the last
    // immediate poll is well over a second old, so the volume change below starts a session at
    // once.
    scheduler.advance(3s);
    ASSERT_NE(row("three"), nullptr);
    mixer->setVolume(*row("three"), 0.2);
    EXPECT_EQ(mixer->sessionCount(), 2);
    EXPECT_EQ(made(), 2);
}

} // namespace
} // namespace nimbrel
