// The coding agents' texts as the application's start-up shows them, in German: a
// notification that names only its tool, sent through the hook command, peeks open on the
// island in German; an agent settings file that cannot be read is described in German in
// the agents' pane.
#include "app/Agent/HookCommand.h"
#include "app/Agent/Views/AgentPaneModel.h"
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Island/State/ScreenNotch.h"

Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

#include "tests/support/QtPrinters.h"
#include "tests/support/StartedIsland.h"
#include "tests/support/StartupFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace nimbrel {
namespace {

class AgentTextsStartup : public test::StartupFixture {
protected:
    AgentTextsStartup() {
        settings->setLanguage(AppLang::de);
        settings->setAgentSoundEnabled(false);
    }

    // `Nimbrel hook --agent claude` with `payload` on its standard input.
    static void runHook(const QByteArray& payload) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], payload.constData(), size_t(payload.size())),
                  ssize_t(payload.size()));
        ::close(fds[1]);
        EXPECT_EQ(runHookCommand({"--agent", "claude"}, fds[0]), 0);
        ::close(fds[0]);
    }
};

TEST_F(AgentTextsStartup, ANotificationNamingOnlyItsToolPeeksInTheInterfaceLanguage) {
    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    const test::StartedIsland island = test::startedIsland(delegate);
    ASSERT_TRUE(island.view) << "no island view on the first screen";
    ScreenNotch* notch = delegate.notch()->notches().front().get();

    runHook(R"({"session_id": "s1", "hook_event_name": "Notification", "cwd": "/tmp/demo",
               "tool_name": "Bash"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notch->agentPeekTitle().has_value(); }, 60000))
        << "the waiting session did not peek";
    EXPECT_EQ(notch->agentPeekTitleText(), QStringLiteral("Verwendet Bash"));
    delegate.applicationWillTerminate();
}

TEST_F(AgentTextsStartup, AnUnreadableAgentSettingsFileIsDescribedInTheInterfaceLanguage) {
    const QString claude = QDir::homePath() + QStringLiteral("/.claude");
    ASSERT_TRUE(QDir().mkpath(claude));
    QFile file(claude + QStringLiteral("/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"hooks\": [");
    file.close();

    AppDelegate delegate(*settings, defaults);
    delegate.applicationDidFinishLaunching();
    QQuickItem* loader = openWidgetPane(delegate, WidgetKind::agentMonitor);
    ASSERT_TRUE(loader);
    auto* pane = loader->property("item").value<QQuickItem*>();
    ASSERT_TRUE(pane) << qmlLog.texts().join('\n').toStdString();
    auto* model = qobject_cast<AgentPaneModel*>(pane->property("model").value<QObject*>());
    ASSERT_TRUE(model);

    // Claude Code's switch, as a click on it asks.
    model->setHookInstalled(QStringLiteral("claude"), true);
    EXPECT_EQ(model->errorText(),
              file.fileName() +
                  QStringLiteral(" ist kein gültiges JSON; korrigiere oder lösche die Datei und "
                                 "versuche es erneut."));
    QQuickItem* shown = test::findItem(pane, QStringLiteral("hookError"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), model->errorText());
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace nimbrel
