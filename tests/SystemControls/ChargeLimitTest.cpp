// The charge limit end to end below the views: the battery centre on a fixture battery under
// sys/, with a stand-in for sudo and pkexec that plays the root helper by changing the
// fixture as nbsmc would.
#include "NBSMCLib/SMC.h"
#include "NBSMCLib/SysfsSMCConnection.h"
#include "app/SystemControls/Battery/HelperRunner.h"
#include "app/SystemControls/BatteryCenter.h"
#include "platform/PowerProfiles/FakePowerProfiles.h"
#include "platform/PowerSource/FakePowerSource.h"
#include "platform/PowerSource/SleepWatcher.h"
#include "platform/Process/FakeProcessRunner.h"
#include "tests/NBSMC/SysfsTree.h"
#include "tests/Settings/SettingsFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

const QString kSudo = QStringLiteral("/usr/bin/sudo");
const QString kPkexec = QStringLiteral("/usr/bin/pkexec");
// The fixture sets no helper path of its own, so this must equal the one HelperPaths has by
// default. If they differ, answer() no longer recognises the sudo calls.
const QString kHelper = QStringLiteral("/usr/local/libexec/nbsmc");

class ChargeLimit : public test::SettingsFixture {
protected:
    ChargeLimit() {
        // These two paths are only names for the install request; answer() looks at the program
        // and does not check them. The battery starts in "auto", which means charging is allowed.
        paths.installer = QStringLiteral("/opt/nb/nbsmc-install");
        paths.helperSource = QStringLiteral("/opt/nb/nbsmc");
        battery = tree.addBattery("BAT0", "auto");
        runner.setHandler([this](const ProcessRequest& request) { return answer(request); });
    }

    // What sudo -n with the helper, and pkexec with the installer, would answer.
    std::optional<ProcessResult> answer(const ProcessRequest& request) {
        const QStringList& args = request.arguments;
        // Exit code 0 plays a successful install and makes the sudo branch below start to answer.
        // Any other code leaves the helper as it was, which is how the tests play a dismissed or
        // refused prompt.
        if (request.program == kPkexec) {
            if (pkexecAnswer == 0)
                installed = true;
            return ProcessResult::exited(pkexecAnswer, pkexecAnswer == 0 ? "INSTALL_OK\n" : "");
        }
        // The expected form is sudo, -n, the helper, then its command, so the command starts at
        // args[2]. The size is tested before any index is used, and a request of another shape
        // gets no answer from this handler.
        if (request.program != kSudo || args.size() < 3 || args[0] != QLatin1String("-n") ||
            args[1] != kHelper)
            return std::nullopt;
        // As the installed sudoers rule does: only the command lines it lists, each whole.
        if (!installed || !helper::commandLines().contains(args.mid(2))) {
            // A refusal is expected while the helper is not installed. Only with it installed does
            // a refused line mean that the program and the rule disagree, and TearDown fails the
            // test for that.
            if (installed)
                outsideTheRule << args.mid(2).join(' ');
            return ProcessResult::exited(1, {}, "sudo: a password is required\n");
        }
        if (args[2] == QLatin1String("version"))
            return ProcessResult::exited(0, "1\n");
        // The status text is fixed and does not follow the fixture. The centre's view of the held
        // state comes through readInhibit, which reads the battery's file.
        if (args[2] == QLatin1String("status"))
            return ProcessResult::exited(0, "chte=0\n");
        // With failWrites set, this returns before the file is written, so the battery keeps its
        // old state. The test of a failed command relies on that to tell the state read back from
        // the state asked for.
        if (args[2] == QLatin1String("charge-inhibit") && args.size() == 4) {
            if (failWrites)
                return ProcessResult::exited(1, {}, "ghi SMC CHTE that bai\n");
            tree.write(battery / "charge_behaviour",
                       test::behaviours(args[3] == QLatin1String("1") ? "inhibit-charge" : "auto"));
            return ProcessResult::exited(0);
        }
        return ProcessResult::exited(1);
    }

    // Builds a centre on the fixture and waits until its helper runs are answered, so that
    // helperReady() is settled on return. State meant to be seen at creation, such as the inhibit
    // file, the limit or installed, must be set before this call.
    std::unique_ptr<BatteryCenter> makeCentre(bool hasKey = true) {
        BatteryCenter::ChargeControl charge;
        charge.readInhibit = [this] {
            SysfsSMCConnection connection(tree.root());
            return SMC::readUInt(connection, SMC::chargeInhibitKey);
        };
        SysfsSMCConnection connection(tree.root());
        // Passing false for hasKey plays a machine without the control although the fixture's file
        // is still there. The key's size is then not even looked up.
        charge.hasInhibitKey = hasKey && SMC::keySize(connection, SMC::chargeInhibitKey);
        charge.battery = [this] {
            return power.read();
        };
        // The last callback reports sudo as present at all times and pkexec only while havePkexec
        // is set. It captures the fixture, so a later change of the flag is seen too.
        charge.helper = std::make_unique<HelperRunner>(
            HelperRunner::Deps{runner, paths, [] { return QStringLiteral("ann"); },
                               [](const QString&) { return true; },
                               [this](const QString& path) {
                                   return path == kSudo || (path == kPkexec && havePkexec);
                               }});
        charge.sleep = &sleep;
        auto centre = std::make_unique<BatteryCenter>(profiles, scheduler, std::move(charge));
        centre->setSettings(settings.get());
        settle(*centre);
        return centre;
    }

    // Until every helper run has been answered.
    static void settle(BatteryCenter& centre) {
        // ASSERT leaves only this function, not the test that called it, and it needs a void
        // return type, which is why makeCentre() cannot hold it directly. The wait runs the event
        // loop, through which the helper's answers arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !centre.busy(); }, 60000));
    }
    void setInhibited(bool on) {
        tree.write(battery / "charge_behaviour", test::behaviours(on ? "inhibit-charge" : "auto"));
    }
    bool fixtureInhibited() const {
        // The file lists the possible behaviours and puts the active one in brackets. Without the
        // brackets in the search text, an inactive inhibit-charge would match as well.
        return tree.read(battery / "charge_behaviour").find("[inhibit-charge]") !=
               std::string::npos;
    }
    // The centre gets this reading only through the charge.battery callback, so a new level takes
    // effect when the centre next asks for it, on a tick or a wake.
    void setLevel(int percent) { power.setReadingSilently(BatteryReading{percent, true, true}); }
    // The helper commands run since the last call (probes and versions left out).
    QStringList commands() {
        // For a sudo call the argv is sudo, -n, the helper path and then the command, so index 3
        // is the command's name and the rest its arguments: "charge-inhibit 1", for example. A
        // pkexec call is reduced to one word, whatever its arguments.
        QStringList out;
        for (const QStringList& argv : runner.argvs()) {
            if (argv.first() == kPkexec)
                out << QStringLiteral("pkexec");
            else if (argv.size() > 3 && argv[3] != QLatin1String("version"))
                out << argv.mid(3).join(' ');
        }
        // Each call empties the record, so the next one returns only what is new. Tests also call
        // commands() and drop the result, to put aside what the start of the centre ran.
        runner.clearCalls();
        return out;
    }
    void tickByTimer(BatteryCenter& centre) {
        // Exactly one period of the centre's timer, on the manual clock. The commands it sets off
        // are answered later, so the state may be checked only after settling.
        scheduler.advance(std::chrono::seconds(30));
        settle(centre);
    }

    test::SysfsTree tree;
    std::filesystem::path battery;
    HelperPaths paths;
    FakeProcessRunner runner;
    FakePowerProfiles profiles{true, false};
    FakePowerSource power{BatteryReading{50, true, true}};
    SleepWatcher sleep;
    std::unique_ptr<Settings> settings = live();
    bool installed = true;
    bool havePkexec = true;
    bool failWrites = false;
    // The exit code that pkexec returns. Apart from 0, the tests use 126 for a prompt the user
    // dismissed, which shows no error, and 127 for a refused authorisation, which does.
    int pkexecAnswer = 0;
    // Helper command lines the program ran that the sudoers rule does not allow.
    QStringList outsideTheRule;

    void TearDown() override {
        // Checked after every test of this fixture. A command line outside the rule would
        // otherwise look just like a helper that is not ready.
        EXPECT_TRUE(outsideTheRule.isEmpty()) << outsideTheRule.join(", ").toStdString();
    }
};

// Holding starts at the limit and ends three below it, and in between the present state stays.
// With a limit of 80, a level of 80 starts the hold, 79 and 78 change nothing, and 77 releases it.
// The gap keeps charging from switching on and off around one level. A limit of 100 means no
// limit: it starts no hold and releases one that is there, even at 100%.
TEST_F(ChargeLimit, HoldsTheLevelBetweenTheLimitAndThreeBelow) {
    const struct {
        int limit;
        bool inhibited;
        int level;
        const char* command; // "" for none
        bool inhibitedAfter;
    } rows[] = {
        {80, false, 79, "", false},
        {80, false, 80, "charge-inhibit 1", true},
        {80, false, 95, "charge-inhibit 1", true},
        {80, true, 80, "", true},
        {80, true, 79, "", true},
        {80, true, 78, "", true},
        {80, true, 77, "charge-inhibit 0", false},
        {60, true, 40, "charge-inhibit 0", false},
        {100, true, 100, "charge-inhibit 0", false},
        {100, false, 100, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.limit << "% limit, inhibited " << row.inhibited
                                        << ", level " << row.level);
        // The file is written before the centre is built, because the centre reads the held state
        // at creation.
        setInhibited(row.inhibited);
        settings->setChargeLimitPercent(row.limit);
        setLevel(row.level);
        auto centre = makeCentre();
        ASSERT_TRUE(centre->helperReady());
        EXPECT_EQ(centre->chargeInhibited(), row.inhibited) << "read at creation";
        commands();
        tickByTimer(*centre);
        EXPECT_EQ(commands().join(','), QString::fromLatin1(row.command));
        EXPECT_EQ(fixtureInhibited(), row.inhibitedAfter);
        EXPECT_EQ(centre->chargeInhibited(), row.inhibitedAfter);
    }
}

TEST_F(ChargeLimit, NothingHappensWithoutKeyBatteryOrReadyHelper) {
    settings->setChargeLimitPercent(80);
    setLevel(90);
    {
        SCOPED_TRACE("no charge-inhibit control");
        auto centre = makeCentre(/*hasKey=*/false);
        EXPECT_EQ(centre->chargeLimitSupport(), BatteryCenter::ChargeLimitSupport::noControl);
        tickByTimer(*centre);
        // With no control to drive, the helper is not worth asking about, so this looks at the raw
        // argvs: commands() would leave a version call out.
        EXPECT_TRUE(runner.argvs().empty()) << "not even the probe";
    }
    {
        SCOPED_TRACE("no battery reading");
        power.setReadingSilently(std::nullopt);
        auto centre = makeCentre();
        commands();
        tickByTimer(*centre);
        EXPECT_TRUE(commands().isEmpty());
        // Puts the reading back for the next block. Without it, that block would pass for lack of
        // a battery instead of for lack of a helper.
        setLevel(90);
    }
    {
        SCOPED_TRACE("helper not installed");
        installed = false;
        auto centre = makeCentre();
        EXPECT_FALSE(centre->helperReady());
        commands();
        tickByTimer(*centre);
        // tick() may bring up the install prompt when a hold has to be released, but not for a
        // limit below 100, so here it must stay as quiet as the timer.
        centre->tick();
        settle(*centre);
        EXPECT_TRUE(commands().isEmpty()) << "a limit below 100 waits for a ready helper";
        EXPECT_FALSE(fixtureInhibited());
    }
}

TEST_F(ChargeLimit, ADismissedPromptIsNotAskedAgainByTheTimer) {
    // The limit switched off while charging was held and the helper is gone: the timer
    // alone never brings the administrator's prompt back.
    installed = false;
    pkexecAnswer = 126;
    setInhibited(true);
    settings->setChargeLimitPercent(100);
    // The limit of 100 calls for a release at every tick, and the missing helper makes that
    // impossible. The five timer ticks and the wake therefore each have a reason to act, and must
    // still not prompt.
    auto centre = makeCentre();
    commands();
    for (int i = 0; i < 5; ++i)
        tickByTimer(*centre);
    emit sleep.woke();
    settle(*centre);
    EXPECT_TRUE(commands().isEmpty());

    // The user's own action asks once; dismissing it shows no error and asks no more.
    centre->tick();
    settle(*centre);
    EXPECT_EQ(commands(), QStringList{QStringLiteral("pkexec")});
    EXPECT_TRUE(centre->lastError().isEmpty());
    EXPECT_TRUE(centre->chargeInhibited());
    tickByTimer(*centre);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ChargeLimit, SwitchingTheLimitOnInstallsOnceThenLimits) {
    installed = false;
    setLevel(85);
    auto centre = makeCentre();
    EXPECT_FALSE(centre->helperReady());
    QSignalSpy helper(centre.get(), &BatteryCenter::helperChanged);

    settings->setChargeLimitPercent(80);
    // One call leads through the whole chain: install through pkexec, check the helper with
    // status, then apply the limit. 85 is over 80, so the chain ends with a hold.
    centre->ensureReadyThenLimit();
    settle(*centre);
    EXPECT_EQ(commands(), (QStringList{QStringLiteral("pkexec"), QStringLiteral("status"),
                                       QStringLiteral("charge-inhibit 1")}));
    EXPECT_TRUE(centre->helperReady());
    EXPECT_TRUE(centre->chargeInhibited());
    EXPECT_TRUE(fixtureInhibited());
    EXPECT_GT(helper.count(), 0);

    // A later start finds it ready without asking.
    auto later = makeCentre();
    EXPECT_TRUE(later->helperReady());
    EXPECT_FALSE(commands().contains(QStringLiteral("pkexec")));
}

TEST_F(ChargeLimit, AFailedInstallShowsWhyAndAsksNoMore) {
    installed = false;
    pkexecAnswer = 127; // not authorised
    setLevel(85);
    auto centre = makeCentre();
    settings->setChargeLimitPercent(80);
    centre->ensureReadyThenLimit();
    settle(*centre);
    EXPECT_EQ(commands(), QStringList{QStringLiteral("pkexec")});
    EXPECT_FALSE(centre->lastError().isEmpty());
    EXPECT_FALSE(centre->helperReady());
    // 85 is still over the limit, so the tick has something to do; what stops it is that the
    // helper is not ready.
    tickByTimer(*centre);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ChargeLimit, AFailedCommandReadsTheStateBackAndDropsReadiness) {
    settings->setChargeLimitPercent(80);
    setLevel(90);
    auto centre = makeCentre();
    // Set only after the centre has started, so that the helper is ready and the failure falls on
    // the command itself. At 90 with a limit of 80 the tick asks for a hold, but the file stays at
    // "auto", and the centre has to report that.
    failWrites = true;
    tickByTimer(*centre);
    EXPECT_FALSE(centre->chargeInhibited()) << "what the battery actually holds";
    EXPECT_FALSE(centre->helperReady());
    EXPECT_FALSE(centre->lastError().isEmpty());
    // Not ready: the next ticks leave it alone until the user acts.
    commands();
    tickByTimer(*centre);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(ChargeLimit, AWakeFromSleepAppliesTheLimitAtOnce) {
    settings->setChargeLimitPercent(80);
    setLevel(80);
    auto centre = makeCentre();
    commands();
    // The scheduler is not advanced, so the command can come only from the wake signal. The level
    // of 80 equals the limit, which is enough to start a hold.
    emit sleep.woke();
    settle(*centre);
    EXPECT_EQ(commands(), QStringList{QStringLiteral("charge-inhibit 1")});
}

TEST_F(ChargeLimit, QuitReleasesAHeldChargeThroughAReadyHelperOnly) {
    setInhibited(true);
    settings->setChargeLimitPercent(80);
    // 79 lies between the release level of 77 and the limit of 80, where a held charge stays held.
    // The release seen below is therefore the work of restoreOnQuit() and not of the limit.
    setLevel(79);
    {
        auto centre = makeCentre();
        runner.clearCalls();
        centre->restoreOnQuit();
        const auto calls = runner.calls();
        ASSERT_EQ(calls.size(), 1u);
        // On quit the event loop may not run again to deliver an answer, so the call has to finish
        // before restoreOnQuit() returns. The timeout checked below bounds how long that can hold
        // up the exit.
        EXPECT_TRUE(calls[0].synchronous);
        EXPECT_EQ(calls[0].argv(),
                  (QStringList{kSudo, QStringLiteral("-n"), kHelper,
                               QStringLiteral("charge-inhibit"), QStringLiteral("0")}));
        EXPECT_EQ(calls[0].request.timeout, BatteryCenter::quitBound);
        EXPECT_FALSE(fixtureInhibited());
    }
    {
        SCOPED_TRACE("not held");
        // Relies on the block before it, which left the fixture released.
        auto centre = makeCentre();
        runner.clearCalls();
        centre->restoreOnQuit();
        EXPECT_TRUE(runner.calls().empty());
    }
    {
        SCOPED_TRACE("helper not ready");
        setInhibited(true);
        installed = false;
        auto centre = makeCentre();
        runner.clearCalls();
        centre->restoreOnQuit();
        EXPECT_TRUE(runner.calls().empty());
    }
}

TEST_F(ChargeLimit, SupportNeedsTheControlAndAWayToTheHelper) {
    {
        auto centre = makeCentre();
        EXPECT_EQ(centre->chargeLimitSupport(), BatteryCenter::ChargeLimitSupport::supported);
    }
    {
        SCOPED_TRACE("installed helper, no pkexec");
        // This stays false for the next block as well, which needs both the helper and pkexec
        // gone. An installed helper needs no pkexec, so support remains here.
        havePkexec = false;
        auto centre = makeCentre();
        EXPECT_TRUE(centre->supportsChargeLimit());
    }
    {
        SCOPED_TRACE("no helper and no pkexec to install it");
        installed = false;
        auto centre = makeCentre();
        EXPECT_EQ(centre->chargeLimitSupport(), BatteryCenter::ChargeLimitSupport::noHelper);
    }
}

TEST_F(ChargeLimit, HelperCommandsRunOneAtATime) {
    HelperRunner helper(HelperRunner::Deps{runner, paths, [] { return QStringLiteral("ann"); },
                                           [](const QString&) { return true; },
                                           [](const QString&) {
                                               return true;
                                           }});
    helper.probe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.busy(); }, 60000));
    ASSERT_TRUE(helper.ready());
    runner.clearCalls();

    runner.holdResults(true);
    // Each callback records its own number, so the list shows the order as well as the outcome: 1
    // or 0 for the first command, 3 or 2 for the second, the higher one meaning success.
    std::vector<int> done;
    helper.run({QStringLiteral("charge-inhibit"), QStringLiteral("1")},
               HelperRunner::Install::never, [&](bool ok) { done.push_back(ok ? 1 : 0); });
    helper.run({QStringLiteral("charge-inhibit"), QStringLiteral("0")},
               HelperRunner::Install::never, [&](bool ok) { done.push_back(ok ? 3 : 2); });
    EXPECT_TRUE(helper.busy());
    EXPECT_EQ(runner.argvs().size(), 1u) << "the second waits for the first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.heldCount() == 1; }, 60000));
    runner.releaseResults();
    // The first result has been let go, and the one held now belongs to the second command, which
    // starts only after the first is answered. At this point only the first callback may have run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.heldCount() == 1; }, 60000));
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_TRUE(helper.busy()) << "until the last one is answered";
    runner.releaseResults();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.busy(); }, 60000));
    EXPECT_EQ(done, (std::vector<int>{1, 3}));
    EXPECT_EQ(runner.argvs().size(), 2u);

    EXPECT_EQ(describeArguments({QStringLiteral("charge-inhibit"), QStringLiteral("1")}),
              QStringLiteral("[\"charge-inhibit\", \"1\"]"));
}

} // namespace
} // namespace nimbrel
