// External brightness over DDC/CI against simulated monitors: the wire format, pairing X
// screens with connectors by EDID, read retries, the monitor's own maximum and coalesced
// writes.
#include "app/SystemControls/QuickControls/DdcBrightness.h"
#include "app/SystemControls/QuickControls/DdcQueue.h"
#include "platform/DdcBus/FakeDdcBus.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextStream>

namespace nimbrel {
namespace {

// Drives DdcBrightness against a fake bus, first through its static message builders and reply
// parser, then as a whole object. A test gives `bus` its monitors and `displays` its screens,
// calls start() to pair the two by EDID, and then reads or sets levels from 0 to 1. What reaches a
// monitor piles up in its `sent` list, which the tests count and decode. Paced writes and rescans
// run on a ManualScheduler, so they happen only when a test advances it. The EDIDs built here
// differ only in their tag, which is enough to tell monitors apart.
QByteArray edid(char tag) {
    QByteArray e(128, tag);
    e[0] = 0;
    return e;
}

// Picks the writes out of a monitor's traffic by length: a set message has 6 bytes, a read request
// 4. Byte 4 is then the low byte of the value.
QList<QByteArray> setMessages(const FakeDdcBus::Monitor& m) {
    QList<QByteArray> out;
    for (const QByteArray& msg : m.sent)
        if (msg.size() == 6)
            out.append(msg);
    return out;
}

TEST(DdcWire, MessagesCarryTheFoldedChecksum) {
    // The last byte is the XOR of the others, seeded with 0x3F, which is DDC/CI's 0x6E and 0x51
    // folded together. For the request: 3F^82^01^10 = AC. The value goes high byte first, so 300
    // is sent as 01 2C.
    EXPECT_EQ(DdcBrightness::getRequest().toHex(), "820110ac");
    EXPECT_EQ(DdcBrightness::setMessage(50).toHex(), "840310"
                                                     "00"
                                                     "32"
                                                     "9a");
    EXPECT_EQ(DdcBrightness::setMessage(0).toHex(), "840310"
                                                    "00"
                                                    "00"
                                                    "a8");
    EXPECT_EQ(DdcBrightness::setMessage(300).toHex(), "840310"
                                                      "01"
                                                      "2c"
                                                      "85");
}

TEST(DdcWire, RepliesAreCheckedBeforeTheyAreBelieved) {
    // Builds a reply with both numbers split high byte first: a maximum of 400 becomes 01 90. Each
    // rejected case below changes one field of an otherwise acceptable reply, except the last,
    // which is too short.
    auto reply = [](quint8 opcode, quint8 feature, int max, int cur) {
        QByteArray r(12, '\0');
        r[0] = char(0x6E);
        r[1] = char(0x88);
        r[2] = char(opcode);
        r[4] = char(feature);
        r[6] = char(max >> 8);
        r[7] = char(max & 0xFF);
        r[8] = char(cur >> 8);
        r[9] = char(cur & 0xFF);
        return r;
    };
    const auto ok = DdcBrightness::parseReply(reply(0x02, 0x10, 400, 120));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->maximum, 400);
    EXPECT_EQ(ok->current, 120);
    EXPECT_FALSE(DdcBrightness::parseReply(reply(0x03, 0x10, 100, 50))) << "wrong opcode";
    EXPECT_FALSE(DdcBrightness::parseReply(reply(0x02, 0x12, 100, 50))) << "other feature";
    // A level is current divided by maximum, so a maximum of 0 must not get through.
    EXPECT_FALSE(DdcBrightness::parseReply(reply(0x02, 0x10, 0, 50))) << "maximum 0";
    EXPECT_FALSE(DdcBrightness::parseReply(QByteArray(4, '\x02'))) << "short";
}

// Member order matters: `ddc` holds references to the bus, queue and scheduler, so it comes last
// and is destroyed first. Its callback looks at `displays` when called, which lets a test fill the
// list after construction.
class DdcBrightnessTest : public ::testing::Test {
protected:
    ManualClock clock;
    ManualScheduler scheduler{clock};
    InlineDdcQueue queue{&scheduler, false};
    FakeDdcBus bus;
    QList<DdcDisplay> displays;
    DdcBrightness ddc{bus, queue, scheduler, [this] {
                          return displays;
                      }};

    // Relies on the callback running before read() returns, since it writes to locals by
    // reference. `called` separates a read that failed from one that never reported back.
    std::optional<double> readNow(const QString& id) {
        std::optional<double> got;
        bool called = false;
        ddc.read(id, [&](std::optional<double> level) {
            got = level;
            called = true;
        });
        EXPECT_TRUE(called);
        return got;
    }
};

TEST_F(DdcBrightnessTest, PairsScreensWithConnectorsByEdidNotByOrder) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'));
    bus.addMonitor(QStringLiteral("HDMI-A-1"), edid('b'));
    // The X server lists them the other way round, and one screen is unknown to the kernel.
    displays = {{QStringLiteral("HDMI-1"), edid('b'), false},
                {QStringLiteral("DP-1"), edid('a'), false},
                {QStringLiteral("DP-2"), edid('z'), false},
                {QStringLiteral("eDP-1"), edid('i'), true}};
    QSignalSpy changed(&ddc, &DdcBrightness::servicesChanged);
    ddc.start();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(ddc.hasService(QStringLiteral("HDMI-1")));
    EXPECT_TRUE(ddc.hasService(QStringLiteral("DP-1")));
    EXPECT_FALSE(ddc.hasService(QStringLiteral("DP-2"))) << "no twin: no control";
    EXPECT_FALSE(ddc.hasService(QStringLiteral("eDP-1")));

    // The screen's name is HDMI-1 but its EDID belongs to connector HDMI-A-1, so 0.3 of 100
    // arrives there as 30.
    ddc.set(QStringLiteral("HDMI-1"), 0.3);
    EXPECT_EQ(bus.monitor(QStringLiteral("HDMI-A-1")).current, 30);
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-1")).current, 50) << "the other monitor untouched";
}

TEST_F(DdcBrightnessTest, WithoutI2cAccessNothingIsControllable) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'));
    displays = {{QStringLiteral("DP-1"), edid('a'), false}};
    // start() can be called again and takes up the bus's present access each time.
    for (const DdcAccess access : {DdcAccess::noI2cDev, DdcAccess::noPermission}) {
        bus.setAccess(access);
        ddc.start();
        EXPECT_FALSE(ddc.hasService(QStringLiteral("DP-1")));
        EXPECT_EQ(ddc.access(), access);
    }
}

TEST_F(DdcBrightnessTest, ReadsTryThreeTimesThenGiveUp) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'), 30, 60);
    displays = {{QStringLiteral("DP-1"), edid('a'), false}};
    ddc.start();

    bus.monitor(QStringLiteral("DP-1")).failReads = 2;
    EXPECT_DOUBLE_EQ(*readNow(QStringLiteral("DP-1")), 0.5) << "third try answers";
    // Three requests in total also means that start() itself sent this monitor none.
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-1")).sent.size(), 3);

    bus.monitor(QStringLiteral("DP-1")).sent.clear();
    bus.monitor(QStringLiteral("DP-1")).failReads = 3;
    EXPECT_FALSE(readNow(QStringLiteral("DP-1")));
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-1")).sent.size(), 3) << "three requests, no more";
    // Waiting adds up over both reads: a failed try costs 80 ms and an answered one 40, so 200 +
    // 240 = 440 ms.
    EXPECT_EQ(queue.slept(), std::chrono::milliseconds(2 * 80 + 40 + 3 * 80));

    EXPECT_FALSE(readNow(QStringLiteral("DP-9"))) << "no service";
}

TEST_F(DdcBrightnessTest, FirstWriteUsesTheMonitorsOwnMaximum) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'), 10, 400);
    displays = {{QStringLiteral("DP-1"), edid('a'), false}};
    ddc.start();
    ddc.set(QStringLiteral("DP-1"), 0.5);
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-1")).current, 200) << "not 50 on a scale of 100";

    // A monitor that only listens is written on the usual scale, and asked only once.
    bus.addMonitor(QStringLiteral("DP-2"), edid('b'));
    bus.monitor(QStringLiteral("DP-2")).writeOnly = true;
    displays.append({QStringLiteral("DP-2"), edid('b'), false});
    ddc.start();
    ddc.set(QStringLiteral("DP-2"), 0.25);
    // Lets the pace of the first write run out, so that the second is sent by itself and not
    // merged.
    scheduler.advance(std::chrono::milliseconds(100));
    ddc.set(QStringLiteral("DP-2"), 0.75);
    const auto sets = setMessages(bus.monitor(QStringLiteral("DP-2")));
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(quint8(sets[0][4]), 25);
    EXPECT_EQ(quint8(sets[1][4]), 75);
    // Three unanswered requests precede the first write; the second write adds no request.
    EXPECT_EQ(bus.monitor(QStringLiteral("DP-2")).sent.size(), 3 + 2);
}

TEST_F(DdcBrightnessTest, TenWritesWithinOnePaceGiveTwo) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'));
    displays = {{QStringLiteral("DP-1"), edid('a'), false}};
    ddc.start();
    // Learns the maximum beforehand, so that the writes below need no read first.
    ASSERT_TRUE(readNow(QStringLiteral("DP-1")));
    bus.monitor(QStringLiteral("DP-1")).sent.clear();

    for (int i = 1; i <= 10; ++i) {
        ddc.set(QStringLiteral("DP-1"), i / 100.0);
        scheduler.advance(std::chrono::milliseconds(3));
    }
    // The loop spans 30 ms, still within the pace opened by the first write; levels 2 to 9 are
    // each replaced by the next.
    EXPECT_EQ(setMessages(bus.monitor(QStringLiteral("DP-1"))).size(), 1) << "the first at once";
    scheduler.advance(std::chrono::milliseconds(40));
    auto sets = setMessages(bus.monitor(QStringLiteral("DP-1")));
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(quint8(sets[0][4]), 1);
    EXPECT_EQ(quint8(sets[1][4]), 10) << "only the newest";
    scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(setMessages(bus.monitor(QStringLiteral("DP-1"))).size(), 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "the cycle ended";
}

TEST_F(DdcBrightnessTest, RescansAreDebounced) {
    bus.addMonitor(QStringLiteral("DP-1"), edid('a'));
    displays = {{QStringLiteral("DP-1"), edid('a'), false}};
    // Each call restarts the delay. The loop lasts 2500 ms, yet only 500 ms have passed since the
    // last call; the rescan comes within 2000 ms of that call.
    for (int i = 0; i < 5; ++i) {
        ddc.scheduleRescan();
        scheduler.advance(std::chrono::milliseconds(500));
    }
    EXPECT_FALSE(ddc.hasService(QStringLiteral("DP-1")));
    scheduler.advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(ddc.hasService(QStringLiteral("DP-1")));
}

TEST(DdcProbe, SaysWhyThereIsNothingToControl) {
    FakeDdcBus bus;
    bus.setAccess(DdcAccess::noBuses);
    QString text;
    QTextStream out(&text);
    // Finding nothing to control still returns 0; the reason is in the text. The two Vietnamese
    // lines say that no external screen is active and that none can be controlled.
    EXPECT_EQ(DdcBrightness::probe(out, bus, {{QStringLiteral("eDP-1"), edid('i'), true}}), 0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("== DDC probe ==\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ddc: không có màn rời nào đang active")));
    EXPECT_TRUE(text.contains(QStringLiteral("-> KHÔNG có màn rời điều khiển được")));

    FakeDdcBus withMonitor;
    withMonitor.addMonitor(QStringLiteral("DP-1"), edid('a'), 70, 100);
    text.clear();
    DdcBrightness::probe(out, withMonitor, {{QStringLiteral("DP-1"), edid('a'), false}});
    EXPECT_TRUE(text.contains(QStringLiteral("display DP-1: brightness 70/100")))
        << text.toStdString();
}

} // namespace
} // namespace nimbrel
