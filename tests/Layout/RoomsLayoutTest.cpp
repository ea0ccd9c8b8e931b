// The program's full-screen and floating views as the application makes them, through the
// layout check in every language: the focus room, the lock-screen clock (its preview, in
// both clock faces) and the level HUD in each of its looks.
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusWindow.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/SystemControls/QuickControls/QcHudWindow.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "tests/Layout/LayoutWorld.h"

#include <QGuiApplication>

namespace nimbrel::test::layout {
namespace {

class RoomsLayout : public LayoutWorld {
public:
    // Written before start() hands these same defaults to the AppDelegate, so the application
    // launches with the key already set.
    RoomsLayout() { defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true); }

    // Settles before measuring, because a view caught halfway through an animation would give
    // findings that depend on timing. The whole content item is checked, and the size label is the
    // window's, so 800 by 600 reads "800×600".
    void look(Report& report, const QString& view, AppLang language, QQuickWindow& window) {
        QQuickItem* root = window.contentItem();
        settle(time, root);
        const QString size = QStringLiteral("%1×%2").arg(window.width()).arg(window.height());
        // The last field stays empty: checkDrawn() grabs the frame itself.
        report.add(checkDrawn(Scene{view, language.rawValue(), size, root, {}, {}}, window));
    }
    // The top-level window whose view is of QML type `type`.
    static QQuickWindow* windowShowing(const char* type) {
        // Looks only at the direct children of each visible window's content item, so a view
        // nested deeper is not found. Null means no match yet, which lets a caller poll.
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(w);
            if (!quick || !quick->isVisible())
                continue;
            for (QQuickItem* item : quick->contentItem()->childItems()) {
                if (typeName(item) == QLatin1String(type))
                    return quick;
            }
        }
        return nullptr;
    }
};

TEST_F(RoomsLayout, TheFocusRoomFitsInEveryLanguage) {
    start();
    delegate->focusRoom()->show();
    FocusWindow* window = delegate->focusRoom()->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
    Report report(QStringLiteral("focus-room"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        look(report, QStringLiteral("focus room"), language, *window);
    }
    // Findings raise a non-fatal failure, so the room is still closed below. When an ASSERT leaves
    // the test early, the report's destructor finishes it instead.
    report.finish();
    delegate->focusRoom()->close();
}

TEST_F(RoomsLayout, TheLockClockFitsInEveryLanguage) {
    // Set before start(), so the application already launches with the lock screen enabled.
    settings->setLockScreenEnabled(true);
    start();
    // One report covers both faces. Its duplicate key leaves out the view name, so a finding
    // identical in both is listed once, under digital, which runs first.
    Report report(QStringLiteral("lock-clock"));
    for (const ClockStyle style : {ClockStyle::digital, ClockStyle::analog}) {
        const bool analog = style == ClockStyle::analog;
        settings->setLockScreenStyle(style);
        delegate->lockScreen()->show(true);
        QQuickWindow* window = nullptr;
        // The lambda stores the window as it polls, so the pointer is set once the wait succeeds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (window = windowShowing("LockScreenView")) != nullptr; }, 60000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
        for (const AppLang language : languages()) {
            setLanguage(language);
            look(report,
                 analog ? QStringLiteral("lock clock (analog)")
                        : QStringLiteral("lock clock (digital)"),
                 language, *window);
        }
        // Hidden before the other face is shown, as windowShowing() skips windows that are not
        // visible.
        delegate->lockScreen()->hide();
    }
    report.finish();
}

TEST_F(RoomsLayout, TheHudFitsInEveryLook) {
    start();
    SystemControlsCenter* center = delegate->quickControls();
    ASSERT_TRUE(center);
    QcHudWindow hud(*center, *settings);
    hud.show();
    QQuickWindow* window = hud.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
    // front() on an empty list is undefined, hence this check first.
    ASSERT_FALSE(window->contentItem()->childItems().isEmpty());
    QQuickItem* view = window->contentItem()->childItems().front();
    view->setProperty("forceOn", true);
    Report report(QStringLiteral("hud"));
    for (const AppLang language : languages()) {
        setLanguage(language);
        for (const char* look : {"pill", "bars", "slim"}) {
            view->setProperty("hudStyle", QString::fromLatin1(look));
            // The loop variable hides the method of the same name, so `this->` is required.
            this->look(report, QStringLiteral("HUD ") + QLatin1String(look), language, *window);
        }
    }
    report.finish();
    hud.orderOut();
}

} // namespace
} // namespace nimbrel::test::layout
