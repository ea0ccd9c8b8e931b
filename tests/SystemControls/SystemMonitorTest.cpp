// The system monitor's readers on fixture /proc and /sys trees, the sampler's differences,
// the controller's rule of when to sample, and the views' number formats.
#include "app/Localization/CurrentLanguage.h"
#include "app/SystemControls/Monitor/SysFmt.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/Monitor/SystemReaders.h"
#include "app/SystemControls/Monitor/SystemSampler.h"
#include "platform/Time/ManualClock.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SystemControls/SysFixtureTree.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

// ---- readers ----

TEST(SystemReaders, CpuLineCountsIowaitAsIdle) {
    // Idle is 400 + 50, and the total is 160 + 450. The 7 ticks of guest time are left out, since
    // the kernel already counts them in user; adding them would give 617.
    const auto ticks = sysmon::parseProcStat("cpu  100 20 30 400 50 5 5 0 7 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(ticks);
    EXPECT_DOUBLE_EQ(ticks->used, 160); // user + nice + system + irq + softirq + steal
    EXPECT_DOUBLE_EQ(ticks->total, 610);
    EXPECT_FALSE(sysmon::parseProcStat("cpu0 1 2 3 4\n")) << "only the aggregate line counts";
    // One field that is not a number rejects the whole line, rather than counting as 0 and
    // distorting the load.
    EXPECT_FALSE(sysmon::parseProcStat("cpu  1 x 3 4\n"));
}

// The file's kB are 1024 bytes: 1000 becomes 1,024,000, and 1000 - 250 becomes 768,000. With more
// available than there is in total, the unsigned difference would wrap to a huge number, so the
// result is held at 0.
TEST(SystemReaders, MemoryIsTotalMinusAvailable) {
    const auto mem = sysmon::parseMeminfo("MemTotal: 1000 kB\nMemAvailable: 250 kB\n");
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->total, 1024000u);
    EXPECT_EQ(mem->used, 768000u);
    const auto odd = sysmon::parseMeminfo("MemTotal: 1000 kB\nMemAvailable: 2000 kB\n");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->used, 0u) << "never negative, never above the total";
    EXPECT_FALSE(sysmon::parseMeminfo("MemFree: 10 kB\n"));
}

TEST(SystemReaders, NetworkSumsEveryInterfaceButLoopback) {
    test::SysFixtureTree tree;
    // The fixture adds wlan0 with 1000 and 2000 bytes, hence the 11,000 and 22,000. If loopback
    // were counted, its 5,000,000 would swamp both sums.
    tree.net(10'000, 20'000);
    const auto counters = sysmon::readNet(tree.root());
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->rx, 11'000u);
    EXPECT_EQ(counters->tx, 22'000u);
    EXPECT_FALSE(sysmon::parseNetDev("Inter-| Receive\n face |bytes\n"));
}

// The files hold thousandths of a degree. The mean is taken over the sensors, (50 + 60 + 70) / 3 =
// 60; a mean of the two chips' means would be 62.5, and letting acpitz in would give 67.5.
TEST(SystemReaders, TemperatureAveragesTheCpuChipsOnly) {
    test::SysFixtureTree tree;
    tree.write("sys/class/hwmon/hwmon0/name", "acpitz\n");
    tree.write("sys/class/hwmon/hwmon0/temp1_input", "90000\n");
    tree.write("sys/class/hwmon/hwmon1/name", "coretemp\n");
    tree.write("sys/class/hwmon/hwmon1/temp1_input", "50000\n");
    tree.write("sys/class/hwmon/hwmon1/temp2_input", "60000\n");
    tree.write("sys/class/hwmon/hwmon1/temp3_input", "0\n");      // ignored: 0 °C
    tree.write("sys/class/hwmon/hwmon1/temp4_input", "130000\n"); // ignored: 130 °C
    tree.write("sys/class/hwmon/hwmon2/name", "k10temp\n");
    tree.write("sys/class/hwmon/hwmon2/temp1_input", "70000\n");
    const auto t = sysmon::readTemperature(tree.root());
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(*t, 60.0);

    test::SysFixtureTree none;
    none.write("sys/class/hwmon/hwmon0/name", "nvme\n");
    none.write("sys/class/hwmon/hwmon0/temp1_input", "40000\n");
    EXPECT_FALSE(sysmon::readTemperature(none.root()));
}

TEST(SystemReaders, GpuIsTheBusiestCardOrNone) {
    test::SysFixtureTree tree;
    EXPECT_FALSE(sysmon::readGpu(tree.root()));
    tree.write("sys/class/drm/card0/device/gpu_busy_percent", "12\n");
    tree.write("sys/class/drm/card1/device/gpu_busy_percent", "47\n");
    // A connector's folder also begins with card1 but has no load file, and it must not disturb
    // the search. The result is the larger load, 47 %, as a fraction, not the mean of both.
    tree.write("sys/class/drm/card1-HDMI-A-1/status", "connected\n");
    const auto gpu = sysmon::readGpu(tree.root());
    ASSERT_TRUE(gpu);
    EXPECT_DOUBLE_EQ(*gpu, 0.47);
}

// This reads the real machine's disk, so it can check just how the numbers relate, not their
// values.
TEST(SystemReaders, DiskOfAnExistingPathOnly) {
    const auto disk = sysmon::readDisk(QStringLiteral("/"));
    ASSERT_TRUE(disk);
    EXPECT_GT(disk->total, 0u);
    EXPECT_LE(disk->free, disk->total);
    EXPECT_FALSE(sysmon::readDisk(QStringLiteral("/no/such/folder/here")));
}

// ---- sampler ----

class Sampler : public ::testing::Test {
protected:
    test::SysFixtureTree tree;
    // Both roots are the fixture folder: one for the kernel files, the other for the disk whose
    // space is measured.
    SystemSampler sampler{{tree.root(), tree.root()}};
    SteadyTime t{std::chrono::hours(1)};
};

TEST_F(Sampler, CpuIsTheLoadBetweenTwoSnapshots) {
    tree.cpu(100, 100, 800);
    SysMetrics m;
    // A value no reader would produce here, so it is clear that the first sample hands back what
    // it was given.
    m.cpu = 0.33;
    m = sampler.sample(m, t);
    EXPECT_DOUBLE_EQ(m.cpu, 0.33) << "the first sample has nothing to compare with";

    // Used ticks go from 200 to 300 and the total from 1000 to 1200, so the load is 100 / 200.
    tree.cpu(160, 140, 900); // +100 used, +100 idle
    m = sampler.sample(m, t + 2s);
    EXPECT_DOUBLE_EQ(m.cpu, 0.5);

    // The total has not moved, so there is nothing to divide by, and the load passed in with m is
    // kept.
    m = sampler.sample(m, t + 4s); // counters did not move
    EXPECT_DOUBLE_EQ(m.cpu, 0.5);

    // Idle and I/O wait grow by 100 each: 0 used out of 200. Were I/O wait taken as work, the load
    // would be 0.5.
    tree.cpu(160, 140, 1000, 100); // only idle and I/O wait advanced
    m = sampler.sample(m, t + 6s);
    EXPECT_DOUBLE_EQ(m.cpu, 0.0);
}

TEST_F(Sampler, NetworkRatesPerSecondAndNoneForABackwardsCounter) {
    tree.net(10'000, 20'000);
    SysMetrics m = sampler.sample({}, t);
    EXPECT_EQ(m.netDown, 0);
    EXPECT_EQ(m.netUp, 0);

    // 20,000 bytes more over 2 s make 10,000 a second, and 4,000 make 2,000. The fixture's
    // constant wlan0 bytes drop out of the difference.
    tree.net(30'000, 24'000);
    m = sampler.sample(m, t + 2s);
    EXPECT_DOUBLE_EQ(m.netDown, 10'000);
    EXPECT_DOUBLE_EQ(m.netUp, 2'000);

    // 5,000 is below the earlier 30,000, and an unsigned difference would be enormous, so this
    // direction reports 0. Upload still gets (28,000 - 24,000) / 2.
    tree.net(5'000, 28'000); // the download counter went back (an interface went away)
    m = sampler.sample(m, t + 4s);
    EXPECT_EQ(m.netDown, 0);
    EXPECT_DOUBLE_EQ(m.netUp, 2'000) << "the upload rate is judged on its own";
}

TEST_F(Sampler, FailingReadersKeepOrBlankTheirParts) {
    // The old values are not zero, so the two outcomes can be told apart: load and network rates
    // stay as they were, while memory goes to 0 and GPU and temperature lose their values.
    SysMetrics before;
    before.cpu = 0.4;
    before.netDown = 123;
    before.netUp = 45;
    before.memUsed = 99;
    const SysMetrics m = sampler.sample(before, t); // an empty tree
    EXPECT_DOUBLE_EQ(m.cpu, 0.4);
    EXPECT_DOUBLE_EQ(m.netDown, 123);
    EXPECT_DOUBLE_EQ(m.netUp, 45);
    EXPECT_EQ(m.memUsed, 0u);
    EXPECT_EQ(m.memTotal, 0u);
    EXPECT_FALSE(m.gpu);
    EXPECT_FALSE(m.temp);
    EXPECT_GT(m.diskTotal, 0u) << "the disk is the file system of the fixture folder";
}

// ---- controller ----

class MonitorController : public test::SettingsFixture {
protected:
    // The files are written before the settings are handed over, so the first sample finds a full
    // tree. The 1000 kB of memory are the 1,024,000 bytes the tests look for.
    MonitorController() {
        tree.cpu(100, 100, 800);
        tree.memory(1000, 500);
        tree.net(0, 0);
        monitor.setSettings(settings.get());
    }
    // Makes the next sample differ from the last, so each one is published.
    void touch() { tree.memory(1000, 500 - ++step); }

    test::SysFixtureTree tree;
    std::unique_ptr<Settings> settings = pristine();
    // The disk is /proc, whose counts hold still: the fixture folder's own file system
    // changes its free space whenever anything else on the machine writes.
    SystemMonitorController monitor{
        std::make_unique<SystemSampler>(SystemSampler::Roots{tree.root(), QStringLiteral("/proc")}),
        clock, scheduler};
    // touch() raises this before using it, so the available memory goes 499, 498 and so on and
    // does not repeat within a test.
    int step = 0;
};

TEST_F(MonitorController, SamplesOnlyWithAViewerAndTheMonitorSwitchedOn) {
    QSignalSpy published(&monitor, &SystemMonitorController::metricsChanged);
    monitor.start();
    monitor.addViewer();
    // Started and with a viewer, but the monitor is off. Ten seconds would hold several of the 2 s
    // rounds seen below, and the empty scheduler shows that no timer is left ticking for nothing.
    scheduler.advance(10s);
    EXPECT_EQ(published.count(), 0) << "the widget is off and no compact slot shows it";
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "nothing wakes while nothing samples";

    settings->setSystemMonitorEnabled(true);
    EXPECT_EQ(published.count(), 0) << "the switch is looked at on the next turn";
    scheduler.runDue();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(monitor.m().memTotal, 1024000u);

    // Without this change the next sample would equal the last one and go unpublished, and the
    // count could not show that the round ran.
    touch();
    scheduler.advance(2s);
    EXPECT_EQ(published.count(), 2);

    monitor.removeViewer();
    // The values change again, so the unchanged count below means that no sample was taken, not
    // that an equal one was held back.
    touch();
    scheduler.advance(10s);
    EXPECT_EQ(published.count(), 2) << "no view on screen";
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "nothing wakes while nothing samples";
    monitor.removeViewer();
    EXPECT_EQ(monitor.viewers(), 0) << "never below zero";
}

TEST_F(MonitorController, ACompactSlotCountsAsSwitchedOn) {
    struct Case {
        bool compact;
        CompactSlot left, right;
        bool needed;
    };
    for (const Case& c : {Case{true, CompactSlot::systemMonitor, CompactSlot::battery, true},
                          Case{true, CompactSlot::clock, CompactSlot::systemMonitor, true},
                          Case{false, CompactSlot::systemMonitor, CompactSlot::battery, false},
                          Case{true, CompactSlot::clock, CompactSlot::battery, false}}) {
        settings->setCompactIslandEnabled(c.compact);
        settings->setCompactSlotLeft(c.left);
        settings->setCompactSlotRight(c.right);
        // A viewer is required as well, so one is added for the question and removed again to
        // leave the count at 0 for the next case. The widget's own switch stays off, which leaves
        // the slots to decide.
        monitor.addViewer();
        EXPECT_EQ(monitor.needed(), c.needed);
        monitor.removeViewer();
    }
}

TEST_F(MonitorController, OnlyTheFirstViewerSamplesAtOnce) {
    settings->setSystemMonitorEnabled(true);
    monitor.start();
    QSignalSpy published(&monitor, &SystemMonitorController::metricsChanged);
    // The first viewer gets its sample inside the call, without a turn of the scheduler, so a view
    // does not open on empty numbers.
    monitor.addViewer();
    EXPECT_EQ(published.count(), 1);
    // A second sample would now differ and be published, so the count staying at 1 proves that the
    // second viewer took none.
    touch();
    monitor.addViewer();
    EXPECT_EQ(published.count(), 1);
}

TEST_F(MonitorController, AnUnchangedSampleIsNotPublished) {
    QSignalSpy published(&monitor, &SystemMonitorController::metricsChanged);
    monitor.refresh();
    monitor.refresh();
    EXPECT_EQ(published.count(), 1);
}

// After a long pause the first sample must not report the average over the pause.
TEST_F(MonitorController, APauseStartsTheDifferencesAfresh) {
    monitor.refresh();
    // Used ticks rise from 200 to 400 while idle stays at 800, so the load is 200 / 200.
    tree.cpu(200, 200, 800); // busy for a moment
    clock.advance(2s);
    monitor.refresh();
    EXPECT_DOUBLE_EQ(monitor.m().cpu, 1.0);

    // Averaged over the pause, the load would be 0 / 100,000, that is 0.0. The kept 1.0 shows that
    // the old snapshot was not used.
    tree.cpu(200, 200, 100'800); // then idle for a long time while nobody watched
    tree.net(0, 0);
    clock.advance(10min);
    monitor.refresh();
    EXPECT_DOUBLE_EQ(monitor.m().cpu, 1.0) << "kept, not averaged over the pause";
    EXPECT_EQ(monitor.m().netDown, 0);

    // Measured from the snapshot taken after the pause, this is 100 used out of 200. Measured from
    // the one before it, the load would be about 0.001, so the refresh after the pause must store
    // a new start even though it reports no new load.
    tree.cpu(250, 250, 100'900);
    clock.advance(2s);
    monitor.refresh();
    EXPECT_DOUBLE_EQ(monitor.m().cpu, 0.5);
}

// ---- formats ----

TEST(SysFmt, Percentages) {
    // Halves round up, 12.5 to 13 and 99.5 to 100, and values above 1 are not capped.
    const std::pair<double, const char*> cases[] = {
        {0.125, "13%"}, {0.0, "0%"}, {1.12, "112%"}, {0.994, "99%"}, {0.995, "100%"}};
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(SysFmt::pct(fraction), QString::fromUtf8(text)) << fraction;
    EXPECT_EQ(SysFmt::temp(54.4), QStringLiteral("54°"));
    EXPECT_EQ(SysFmt::temp(75.6), QStringLiteral("76°"));
}

TEST(SysFmt, Rates) {
    setCurrentAppLang(AppLang::en);
    // The unit is chosen on decimal limits but the number is divided by powers of 1024. 999,999 /
    // 1024 gives 977, and 1,000,000 / 1,048,576 is 0.95, shown as 1.0. Below 1000 the text is a
    // plain 0, although 999 / 1024 would round to 1.
    const std::pair<double, const char*> cases[] = {
        {0, "0 KB/s"},         {999, "0 KB/s"},         {1000, "1 KB/s"},
        {999'999, "977 KB/s"}, {1'000'000, "1.0 MB/s"}, {5'242'880, "5.0 MB/s"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(SysFmt::rate(rate), QString::fromUtf8(text)) << rate;
    // The interface language's decimal mark.
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(SysFmt::rate(5'242'880), QStringLiteral("5,0 MB/s"));
    // The language outlives the test, so it is set again at the end and later tests do not inherit
    // German.
    setCurrentAppLang(AppLang::vi);
}

TEST(SysFmt, Gigabytes) {
    setCurrentAppLang(AppLang::en);
    const double gib = double(1ull << 30);
    // The decimal is dropped from 100 upwards, judged before rounding: 99.96 is still below the
    // limit, so it keeps its decimal and reads 100.0.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0 GB"}, {1.5 * gib, "1.5 GB"}, {99.96 * gib, "100.0 GB"}, {100 * gib, "100 GB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SysFmt::gb(std::uint64_t(bytes)), QString::fromUtf8(text)) << bytes;
    setCurrentAppLang(AppLang::de);
    EXPECT_EQ(SysFmt::gb(std::uint64_t(72.34 * gib)), QStringLiteral("72,3 GB"));
    setCurrentAppLang(AppLang::ko);
    EXPECT_EQ(SysFmt::gb(std::uint64_t(72.34 * gib)), QStringLiteral("72.3 GB"));
    setCurrentAppLang(AppLang::vi);
}

TEST(SysFmt, LevelsAndBars) {
    using L = sysmon::Level;
    // Each limit belongs to the higher level: 0.6 is already yellow and 0.85 already red.
    const std::pair<double, L> fractions[] = {
        {0.59, L::green}, {0.6, L::yellow}, {0.84, L::yellow}, {0.85, L::red}};
    for (const auto& [f, level] : fractions)
        EXPECT_EQ(sysmon::levelOf(f), level) << f;
    // The exact temperature counts, not the text shown: 75.6 is displayed as 76° but stays green.
    const std::pair<double, L> temps[] = {
        {75.6, L::green}, {76.0, L::yellow}, {90.9, L::yellow}, {91.0, L::red}};
    for (const auto& [t, level] : temps)
        EXPECT_EQ(sysmon::temperatureLevel(t), level) << t;
    // An empty bar keeps a stub of 3 so that it can still be seen, and a value above 1 stops at
    // the full width.
    EXPECT_EQ(sysmon::barFill(100, 0), 3);
    EXPECT_EQ(sysmon::barFill(100, 0.5), 50);
    EXPECT_EQ(sysmon::barFill(100, 1.12), 100);
}

class SysRows : public ::testing::Test {
protected:
    // The row texts contain decimals, so the language is fixed before each test of this fixture.
    SysRows() { setCurrentAppLang(AppLang::en); }
    // Reduces the rows to their icons, so that one comparison checks both which rows exist and
    // their order.
    static QStringList icons(const std::vector<sysmon::Row>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r.icon;
        return out;
    }
};

TEST_F(SysRows, RowsFollowTheSwitchesAndWhatTheMachineReports) {
    SysMetrics m;
    // With no disk size a share cannot be divided out, and the row must read 0% instead.
    m.diskTotal = 0;
    const auto all = sysmon::rows(m, {});
    EXPECT_EQ(icons(all), (QStringList{"cpu", "memorychip", "internaldrive", "arrow.up.arrow.down",
                                       "thermometer.medium"}))
        << "no GPU row without a GPU value";
    EXPECT_EQ(all[2].value, QStringLiteral("0% · 0.0 GB free"));
    EXPECT_EQ(all[4].value, QStringLiteral("—"));
    EXPECT_FALSE(all[4].level);

    // With a value the GPU row appears in second place, so the rows behind it move down by one.
    m.gpu = 0.25;
    m.temp = 75.6;
    const auto withGpu = sysmon::rows(m, {});
    EXPECT_EQ(withGpu[1].icon, QStringLiteral("cpu.fill"));
    EXPECT_EQ(withGpu.back().value, QStringLiteral("76°C"));
    EXPECT_EQ(withGpu.back().level, sysmon::Level::green);

    // GPU and temperature have values by now, so it is the switches that remove their rows.
    // Processor and memory have no switch here and remain.
    EXPECT_EQ(icons(sysmon::rows(m, {false, false, false, false})),
              (QStringList{"cpu", "memorychip"}));
}

TEST_F(SysRows, CompactRotationSkipsWhatIsMissing) {
    SysMetrics m;
    // 3 of 4 bytes are the 75% expected below. GPU and temperature are unset, which leaves three
    // items; setting both makes five.
    m.memUsed = 3;
    m.memTotal = 4;
    auto items = sysmon::miniItems(m);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].text, QStringLiteral("75%"));
    EXPECT_EQ(items[2].symbol, QStringLiteral("arrow.down"));
    m.gpu = 0.1;
    m.temp = 50;
    EXPECT_EQ(sysmon::miniItems(m).size(), 5u);

    // An item stays for 3 s, counted from this moment: the index is the whole number of 3 s spans
    // modulo the item count. After 15 s that is 5, giving 5 mod 5 = 0 and 5 mod 3 = 2.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(sysmon::miniIndex(reference, 5), 0);
    EXPECT_EQ(sysmon::miniIndex(reference.addSecs(2), 5), 0);
    EXPECT_EQ(sysmon::miniIndex(reference.addSecs(3), 5), 1);
    EXPECT_EQ(sysmon::miniIndex(reference.addSecs(15), 5), 0);
    EXPECT_EQ(sysmon::miniIndex(reference.addSecs(15), 3), 2);
}

} // namespace
} // namespace nimbrel
