#pragma once

// The application's own start-up in a test: live settings in a temporary home (English, the
// equaliser off, the welcome seen), the weather services at a loopback fixture server, and
// QML warnings captured. Header-only: the executables that use it link the whole application.

#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/AppDelegate.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/SettingsWindow/FindItem.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlLoadTest.h"
#include "tests/support/WaitUntilStarted.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace nimbrel::test {

class StartupFixture : public SettingsFixture {
protected:
    StartupFixture() {
        // Nothing leaves the machine: every weather service at the loopback fixture.
        qputenv("NIMBREL_WEATHER_LOOPBACK_PORT", QByteArray::number(server.baseUrl().port()));
        settings->setLanguage(AppLang::en);
        settings->setEqEnabled(false);
        // The first-run welcome, due 1.2 s into a fresh start, holds the island open: seen,
        // so a start that takes longer on a busy machine shows the same island.
        defaults.setValue(QString::fromLatin1(WelcomeCenter::kSeenKey), true);
    }
    ~StartupFixture() override { qunsetenv("NIMBREL_WEATHER_LOOPBACK_PORT"); }

    // The settings window of `delegate` on its Widgets tab with `kind` selected; the page's
    // pane holder.
    static QQuickItem* openWidgetPane(AppDelegate& delegate, WidgetKind kind) {
        delegate.settingsWindow()->show();
        QQuickView* window = delegate.settingsWindow()->window();
        if (!window || !QTest::qWaitForWindowExposed(window, 60000))
            return nullptr;
        window->rootObject()->setProperty("tab", 1);
        auto* widgets = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("widgetsPane"));
        QObject* page = widgets ? widgets->property("model").value<QObject*>() : nullptr;
        if (!page)
            return nullptr;
        // Each kind is found in whichever group lists it.
        for (int group = 0; group < 3; ++group) {
            QMetaObject::invokeMethod(page, "selectGroup", Q_ARG(int, group));
            QMetaObject::invokeMethod(page, "select", Q_ARG(int, int(kind)));
            if (page->property("selected").toInt() == int(kind))
                break;
        }
        if (page->property("selected").toInt() != int(kind))
            return nullptr;
        return findItem(widgets, QStringLiteral("widgetPane"));
    }

    HttpFixtureServer server;
    std::unique_ptr<Settings> settings = live();
    LogCapture qmlLog{QmlLoadTest::defaultCategories()};
};

} // namespace nimbrel::test
