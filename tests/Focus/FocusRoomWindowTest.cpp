// The focus room's window on a real X display: one full-screen window at a time, Escape
// closes it, the hot key toggles it, and each opening builds a fresh room.
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusRoomModel.h"
#include "app/Focus/FocusScene.h"
#include "app/Focus/FocusSoundMixer.h"
#include "app/Focus/FocusTasksStore.h"
#include "app/Focus/FocusTimer.h"
#include "app/Focus/FocusWindow.h"
#include "app/Localization/CurrentLanguage.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelDrawingPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelScenesPlugin)

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using Panel = FocusRoomModel::Panel;

class SilentOutput final : public AmbientOutput {
public:
    bool start(AmbientSource&, QString*) override { return true; }
    void pause() override {}
};

class FocusRoomWindow : public ::testing::Test {
protected:
    FocusRoomWindow() { setCurrentAppLang(AppLang::en); }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    MemoryUserDefaults defaults;
    FocusTimer timer{scheduler};
    FocusSoundMixer mixer{defaults, std::make_unique<SilentOutput>()};
    FocusTasksStore tasks{defaults};
    QTemporaryDir dir;
    HttpClient http;
    // None until a test sets one up.
    std::unique_ptr<SceneStore> scenes;
    test::QmlLoadTest qml;

    void makeScenes() {
        SceneStore::Options options;
        options.folder = dir.path() + "/focus-scenes";
        options.base = QUrl("http://127.0.0.1:9/");
        scenes = std::make_unique<SceneStore>(FocusScenes::library(), http, defaults, options);
    }
    FocusModeWindowController controller{{qml.engine(),
                                          clock,
                                          scheduler,
                                          [this] {
                                              return QVariantMap{
                                                  {"timer", QVariant::fromValue<QObject*>(&timer)},
                                                  {"mixer", QVariant::fromValue<QObject*>(&mixer)},
                                                  {"tasks", QVariant::fromValue<QObject*>(&tasks)}};
                                          },
                                          {},
                                          [this] {
                                              return scenes.get();
                                          }}};
};

TEST_F(FocusRoomWindow, OneFullScreenWindowAtATimeAndEscapeClosesIt) {
    controller.show();
    FocusWindow* first = controller.window();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->windowStates() & Qt::WindowFullScreen);
    EXPECT_TRUE(first->flags() & Qt::FramelessWindowHint);
    controller.show();
    EXPECT_EQ(controller.window(), first);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &escape);
    EXPECT_FALSE(controller.isOpen());

    // The hot key toggles; a timer started in the room keeps counting after it closes.
    controller.toggle();
    ASSERT_TRUE(controller.isOpen());
    timer.start();
    controller.toggle();
    EXPECT_FALSE(controller.isOpen());
    scheduler.advance(5s);
    EXPECT_EQ(timer.remaining(), 1495);
}

TEST_F(FocusRoomWindow, EachOpeningStartsAFreshRoom) {
    controller.show();
    auto* room1 = controller.window()->rootObject()->property("room").value<FocusRoomModel*>();
    ASSERT_TRUE(room1);
    room1->togglePanel(Panel::sound);
    room1->minimize();
    // The exit button asks to close; the controller does so from the event loop.
    room1->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isOpen(); }, 60000));
    controller.show();
    auto* room2 = controller.window()->rootObject()->property("room").value<FocusRoomModel*>();
    ASSERT_TRUE(room2);
    EXPECT_EQ(room2->panel(), Panel::none);
    EXPECT_TRUE(room2->showsCard());
}

TEST_F(FocusRoomWindow, WithoutAPlayableSceneTheRoomOpensOnTheLibrary) {
    makeScenes();
    controller.show();
    auto* room = controller.window()->rootObject()->property("room").value<FocusRoomModel*>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->panel(), Panel::scenes);
    EXPECT_TRUE(
        controller.window()->rootObject()->findChild<QQuickItem*>("scenesPanel")->isVisible());
}

// The chosen scene on disk (a small generated clip) plays behind the room, over its poster,
// and the room opens with no panel.
TEST_F(FocusRoomWindow, TheChosenSceneOnDiskPlaysBehindTheRoom) {
    QDir().mkpath(dir.path() + "/focus-scenes");
    ASSERT_TRUE(QFile::copy(NIMBREL_SCENE_CLIP, dir.path() + "/focus-scenes/vid-moon-cat.mp4"));
    defaults.setValue(FocusScenes::kSelectionKey, QStringLiteral("moon-cat"));
    makeScenes();
    controller.show();
    QQuickItem* root = controller.window()->rootObject();
    auto* room = root->property("room").value<FocusRoomModel*>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->panel(), Panel::none);
    EXPECT_TRUE(root->findChild<QQuickItem*>("poster")->isVisible());
    auto* video = root->findChild<QQuickItem*>("video");
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->property("active").toBool());
    // The video output fades in once its first frame shows (a busy machine takes its time
    // to start the decoder).
    auto* output = video->findChild<QQuickItem*>("video");
    ASSERT_TRUE(output);
    EXPECT_TRUE(QTest::qWaitFor([&] { return output->opacity() > 0.99; }, 60000))
        << "the clip never showed a frame";
    EXPECT_FALSE(scenes->selectedUrl().isEmpty()) << "it played, so it stays on disk";
    // Qt's GStreamer sink says so when a loaded machine keeps the main thread from answering
    // it at once; it starts all the same.
    for (const QString& warning : qml.takeWarnings())
        EXPECT_TRUE(warning.contains("main thread blocked")) << warning.toStdString();
}

} // namespace
} // namespace nimbrel
