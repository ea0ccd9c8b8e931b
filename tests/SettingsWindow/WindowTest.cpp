// The one settings window: built once, kept when closed, sized and titled at creation.
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/Icons/QmlModules.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlLoadTest.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// The width is fixed at 900 and the height is 100 less than the visible area, but at least 400,
// with the result centred. For the second row 450 − 100 = 350 is raised to 400, so the top is (450
// − 400) / 2 = 25. The third row starts at (1280, 30), which shows that the area's own origin is
// added: 1280 + 190 = 1470 and 30 + 50 = 80.
TEST(SettingsWindowFrame, NineHundredWideAndCentredInTheVisibleArea) {
    const struct {
        QRect visible;
        QRect frame;
    } rows[] = {
        {QRect(0, 0, 1920, 1000), QRect(510, 50, 900, 900)},
        {QRect(0, 0, 1280, 450), QRect(190, 25, 900, 400)},
        {QRect(1280, 30, 1280, 770), QRect(1470, 80, 900, 670)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SettingsWindowController::initialFrame(row.visible), row.frame);
    // No visible area gives no frame, and the caller has to cope with that.
    EXPECT_FALSE(SettingsWindowController::initialFrame(std::nullopt));
}

// Fixture with a real engine and registry, in which the visible area and the request to quit are
// replaced by members that a test can set and read.
class SettingsWindowTest : public test::SettingsFixture {
protected:
    SettingsWindowTest() {
        settings->setLanguage(AppLang::en);
        registerQmlModules(engine);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                engineWarnings.append(error.toString());
        });
    }
    // Runs after each test's body, when the controller local to it is already gone, so warnings
    // from taking the window down count too. Only EXPECT fits here: ASSERT returns from the
    // function, which GoogleTest does not support in a destructor.
    ~SettingsWindowTest() override {
        EXPECT_TRUE(engineWarnings.isEmpty()) << engineWarnings.join('\n').toStdString();
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
    }

    // What was logged, less the offscreen platform's note that it cannot raise windows.
    QStringList warnings() const {
        QStringList texts = log.texts();
        texts.removeIf([](const QString& t) { return t.contains(QStringLiteral("raise()")); });
        return texts;
    }

    // The two functions read and change the fixture when they are called, not when the controller
    // is made, so a test may still change the visible area until it is asked for.
    SettingsWindowController::Deps deps() {
        return {engine, *settings, registry, [this] { return visible; },
                [this] {
                    ++quits;
                }};
    }

    std::unique_ptr<Settings> settings = live();
    WidgetPaneRegistry registry;
    QQmlEngine engine;
    std::optional<QRect> visible = QRect(0, 0, 1920, 1000);
    int quits = 0;
    test::LogCapture log{test::QmlLoadTest::defaultCategories()};
    QStringList engineWarnings;
};

TEST_F(SettingsWindowTest, BuiltOnceThenBroughtBackWithItsState) {
    SettingsWindowController controller(deps());
    // Making the controller builds no window; the first show() does.
    EXPECT_FALSE(controller.window());
    controller.show();
    QQuickView* window = controller.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
    EXPECT_EQ(window->title(), QStringLiteral("Settings — Nimbrel"));
    // The first row of the frame table: a visible area of 1920 × 1000.
    EXPECT_EQ(window->geometry(), QRect(510, 50, 900, 900));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";

    QObject* root = window->rootObject();
    // Serves as a mark on the window's state. If show() built the content anew, the tab would be
    // back at its initial value.
    root->setProperty("tab", 2);
    controller.hide();
    EXPECT_FALSE(window->isVisible());

    // The language changes: the tabs follow, the title keeps the language it was made in.
    settings->setLanguage(AppLang::de);
    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(root->property("tab").toInt(), 2);
    EXPECT_EQ(window->title(), QStringLiteral("Settings — Nimbrel"));
    auto* tabs = root->findChild<QQuickItem*>(QStringLiteral("tabSwitcher"));
    ASSERT_TRUE(tabs);
    const QVariantList items = tabs->property("items").toList();
    EXPECT_EQ(items.at(0).toMap().value("title").toString(), QStringLiteral("Allgemein"));
}

TEST_F(SettingsWindowTest, EscapeClosesItAndEndsTheExtraWidthPreview) {
    SettingsWindowController controller(deps());
    controller.show();
    QQuickView* window = controller.window();
    ASSERT_TRUE(window);
    // A window without focus may not pass a key press on to its content, so the test waits until
    // it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settings->setForcePreviewOpen(true); // the extra-width slider is being dragged
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Closing has to clear the flag as well. No release of the slider follows once the window is
    // gone, and the preview would stay open.
    EXPECT_FALSE(settings->forcePreviewOpen());
}

TEST_F(SettingsWindowTest, WithoutAScreenThePlatformPlacesIt) {
    visible = std::nullopt;
    SettingsWindowController controller(deps());
    controller.show();
    ASSERT_TRUE(controller.window());
    // Only the size is checked, 900 by the minimum height of 400, because the position is left to
    // the platform.
    EXPECT_EQ(controller.window()->size(), QSize(900, 400));
}

TEST_F(SettingsWindowTest, QuitAsksTheApplicationToEnd) {
    SettingsWindowController controller(deps());
    // Works without a window ever having been shown. The request goes through the function handed
    // in, so the test counts it and its own process goes on.
    controller.quit();
    EXPECT_EQ(quits, 1);
}

} // namespace
} // namespace nimbrel
