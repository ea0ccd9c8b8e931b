// The mirror tab and its settings pane, offscreen: each state of the camera shows its own
// view, the flip button flips, and the pane's switch is the mirror tab's setting.
#include "app/Application/IslandQmlPlugins.h"
#include "app/Application/SettingsQmlPlugins.h"
#include "app/Mirror/CameraMirror.h"
#include "tests/Mirror/FakeCamera.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/QmlLoadTest.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

const QUrl kMirrorView(QStringLiteral("qrc:/qt/qml/Nimbrel/Mirror/MirrorView.qml"));
const QUrl kMirrorPane(QStringLiteral("qrc:/qt/qml/Nimbrel/Mirror/MirrorWidgetSettings.qml"));

// Puts a fake camera behind the mirror views of a test. The factory is shared by the whole program
// and reads log at the moment a camera is made, so a test that replaces log before creating a view
// gives that view's camera a fresh record.
class MirrorViews : public test::SettingsFixture {
protected:
    MirrorViews() {
        // The flip label is compared with its English text, so the language must not depend on the
        // machine.
        setCurrentAppLang(AppLang::en);
        CameraMirror::setBackendFactory([this] { return std::make_unique<test::FakeCamera>(log); });
    }
    // The factory captured this fixture and would point at a destroyed object if it stayed set for
    // the next test.
    ~MirrorViews() override { CameraMirror::setBackendFactory({}); }

    std::shared_ptr<test::CameraLog> log = std::make_shared<test::CameraLog>();
};

// Builds the view anew for each answer of the camera, checks the opening state first, then waits
// for the view that belongs to the answer.
TEST_F(MirrorViews, EveryStateOfTheCameraShowsItsView) {
    const struct {
        CameraBackend::Open answer;
        const char* shown;
    } rows[] = {
        {CameraBackend::Open::ready, "flipButton"},
        {CameraBackend::Open::denied, "denied"},
        {CameraBackend::Open::noCamera, "noCamera"},
    };
    const QStringList views{"opening", "denied", "noCamera"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        log = std::make_shared<test::CameraLog>();
        log->answer = row.answer;
        // Created inside the loop, so the engine and its view are gone before the next row
        // installs its own log.
        test::QmlLoadTest qml;
        auto* view = qobject_cast<QQuickItem*>(qml.create(kMirrorView));
        ASSERT_TRUE(view) << qml.warnings().join('\n').toStdString();
        view->setSize({320, 200});
        // Until the camera answers: the spinner and the opening text.
        EXPECT_TRUE(test::findItem(view, QStringLiteral("opening"))->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The item may not be found until the camera has answered, hence the null check before
            // asking whether it is visible.
            QQuickItem* item = test::findItem(view, QLatin1String(row.shown));
            return item && item->isVisible();
        }));
        // The flip button is not in this list, so for a ready camera all three views have to be
        // hidden, and for a denied one the opening and noCamera views. The hidden ones must still
        // be found, as the result is dereferenced.
        for (const QString& other : views) {
            if (other != QLatin1String(row.shown)) {
                EXPECT_FALSE(test::findItem(view, other)->isVisible()) << other.toStdString();
            }
        }
        if (row.answer == CameraBackend::Open::ready) {
            EXPECT_TRUE(log->output) << "the picture goes to the view's video output";
        }
    }
    // The view went with its engine: the camera is off.
    QCoreApplication::processEvents();
    EXPECT_FALSE(log->running);
}

TEST_F(MirrorViews, TheFlipButtonSwapsTheLabelAndThePicture) {
    test::QmlLoadTest qml;
    auto* view = qobject_cast<QQuickItem*>(qml.create(kMirrorView));
    ASSERT_TRUE(view);
    view->setSize({320, 200});
    // The mirror behind the view, so the test can compare its state with the label after the
    // click.
    auto* mirror = view->property("camera").value<CameraMirror*>();
    ASSERT_TRUE(mirror);
    // The label is looked for until it appears, because the camera answers after the view was
    // created.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::findItem(view, QStringLiteral("flipText")); }));
    QQuickItem* label = test::findItem(view, QStringLiteral("flipText"));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Mirror flip: ON"));
    // Emits the button's signal by name, which needs no pointer event and no layout position.
    QMetaObject::invokeMethod(test::findItem(view, QStringLiteral("flipButton")), "clicked");
    EXPECT_FALSE(mirror->mirrored());
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Mirror flip: OFF"));
}

TEST_F(MirrorViews, ThePaneSwitchesTheMirrorTab) {
    auto settings = live();
    test::QmlLoadTest qml;
    auto* pane = qobject_cast<QQuickItem*>(qml.create(
        kMirrorPane, {{"settings", QVariant::fromValue<QObject*>(settings.get())}, {"kind", 9}}));
    ASSERT_TRUE(pane) << qml.warnings().join('\n').toStdString();
    pane->setSize({520, 600});
    QQuickItem* toggle = test::findItem(pane, QStringLiteral("mirrorEnabled"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    // Both are called by name: toggle first, then the toggled signal. After the pair the setting
    // has to be on.
    QMetaObject::invokeMethod(toggle, "toggle");
    QMetaObject::invokeMethod(toggle, "toggled");
    EXPECT_TRUE(settings->mirrorEnabled());
    // The other direction: a change made outside the pane has to reach the switch. A switch that
    // lost its link to the setting when it was toggled would stay on.
    settings->setMirrorEnabled(false);
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The pane never opens the camera.
    EXPECT_EQ(log->opens, 0);
}

} // namespace
} // namespace nimbrel
