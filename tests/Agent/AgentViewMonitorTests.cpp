// The agent views' model on the live monitor: the sessions arrive over the real socket, and
// the rows follow the monitor's display order, leave idle sessions out and move with it.
#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/Views/AgentListModel.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Time/ManualClock.h"
#include "platform/Time/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace nimbrel {
namespace {

using namespace std::chrono_literals;

class NoTranscripts final : public TranscriptSource {
public:
    std::optional<std::string> title(const std::string&) override { return std::nullopt; }
    std::optional<std::string> latestAssistantText(const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::int64_t> newUsageTokens(const std::string&) override { return std::nullopt; }
    std::optional<std::string> codexRolloutPath(const std::string&,
                                                const std::optional<std::string>&) override {
        return std::nullopt;
    }
    std::optional<std::int64_t> newCodexUsageTokens(const std::string&) override {
        return std::nullopt;
    }
};

class LiveList : public ::testing::Test {
protected:
    LiveList() {
        setCurrentAppLang(AppLang::en);
        monitor.start();
        model.setMonitor(&monitor);
    }
    ~LiveList() override { setCurrentAppLang(AppLang::vi); }

    // Sends one codex event for session `id` and waits until the model shows `rows` rows.
    void send(const std::string& id, const std::string& event, const std::string& project) {
        const AgentEvent e{id, AgentKind::codex, event, "/work/" + project, {}, {}, {}, 0};
        ASSERT_TRUE(EventSender::writeToSocket(encodeEvent(e) + "\n", config.socketPath));
        // A later event may leave the same rows; wait for the monitor to publish this one.
        const int before = published;
        QElapsedTimer timer;
        timer.start();
        while (published == before && timer.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        ASSERT_GT(published, before) << event;
        clock.advance(1s); // newest first within a state: keep the times apart
    }
    QStringList names() const {
        QStringList out;
        for (const QVariant& row : model.rows())
            out << row.toMap().value("name").toString();
        return out;
    }

    static AgentMonitor::Config configIn(const QTemporaryDir& home) {
        return AgentMonitor::Config::inHome(home.path().toStdString());
    }

    QTemporaryDir home;
    const AgentMonitor::Config config = configIn(home);
    ManualClock clock;
    ManualScheduler scheduler{clock};
    NoTranscripts transcripts;
    AgentMonitor monitor{config, clock, scheduler, transcripts};
    int published = 0;
    QMetaObject::Connection counting =
        QObject::connect(&monitor, &AgentMonitor::sessionsChanged, [this] { ++published; });
    AgentListModel model;
};

TEST_F(LiveList, RowsFollowTheMonitorsOrderWithoutIdleSessions) {
    send("r", "SessionStart", "ready");
    send("d", "PreToolUse", "finished");
    send("d", "Stop", "finished");
    send("w", "PermissionRequest", "asking");
    send("a", "PreToolUse", "older");
    send("b", "PreToolUse", "newer");
    // Working (newest first), waiting, done, registered.
    EXPECT_EQ(names(), (QStringList{"newer", "older", "asking", "finished", "ready"}));
    EXPECT_EQ(model.summaryState(), "waiting");
    EXPECT_EQ(model.compactText(), "1 needs input");

    // A finished session turns idle after half a minute and leaves the list; the others
    // stay (still fresh for the store's time-outs).
    scheduler.advance(40s);
    EXPECT_EQ(names(), (QStringList{"newer", "older", "asking", "ready"}));
    EXPECT_EQ(model.count(), 4);
}

} // namespace
} // namespace nimbrel
