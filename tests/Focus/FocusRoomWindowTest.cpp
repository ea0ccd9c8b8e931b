// The focus room's window on a real X display: one full-screen window at a time, Escape
// closes it, the hot key toggles it, and each opening builds a fresh room.
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusRoomModel.h"
#include "app/Focus/FocusSoundMixer.h"
#include "app/Focus/FocusTasksStore.h"
#include "app/Focus/FocusTimer.h"
#include "app/Focus/FocusWindow.h"
#include "app/Localization/CurrentLanguage.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QmlLoadTest.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NimbrelFocusPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelMusicVisualsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelIslandPlugin)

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
    test::QmlLoadTest qml;
    FocusModeWindowController controller{{qml.engine(),
                                          clock,
                                          scheduler,
                                          [this] {
                                              return QVariantMap{
                                                  {"timer", QVariant::fromValue<QObject*>(&timer)},
                                                  {"mixer", QVariant::fromValue<QObject*>(&mixer)},
                                                  {"tasks", QVariant::fromValue<QObject*>(&tasks)}};
                                          },
                                          {}}};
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isOpen(); }, 2000));
    controller.show();
    auto* room2 = controller.window()->rootObject()->property("room").value<FocusRoomModel*>();
    ASSERT_TRUE(room2);
    EXPECT_EQ(room2->panel(), Panel::none);
    EXPECT_TRUE(room2->showsCard());
}

} // namespace
} // namespace nimbrel
