// CPU of the moving water views as the island shows them, under the current display (run
// it under Xvfb: software rendering): the nook's cup and the reminder peek with the girl,
// in a window, over some seconds; then the same views in a hidden window, where nothing
// moves and the cost should be nil. Prints the share of one core.
#include "app/Settings/Settings.h"
#include "bench/CpuShare.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(NimbrelWaterPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelWeatherPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    // Settings of its own in memory: the bench never touches the user's.
    nimbrel::MemoryUserDefaults defaults;
    nimbrel::SettingsEnvironment env = nimbrel::SettingsEnvironment::system();
    env.defaults = &defaults;
    nimbrel::Settings settings(nimbrel::Settings::Template{}, env);
    settings.setWaterPeekStyle(nimbrel::WaterPeekStyle::girl);
    settings.setWaterConsumedML(1200);

    QQmlEngine engine;
    nimbrel::registerQmlModules(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Nimbrel.Water
Row {
    property var settings
    WaterCupView { width: 240; height: 130; settings: parent.settings }
    WaterPeekView { width: 360; height: 90; settings: parent.settings }
}
)",
                      QUrl(QStringLiteral("qrc:/bench/WaterViews.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)}}));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(600, 130);
    window.setColor(Qt::black);
    root->setParentItem(window.contentItem());
    window.show();
    measure(1); // first frames, fonts, shaders
    QObject* glass = root->findChild<QObject*>(QStringLiteral("glass"));
    std::printf("water views: the glass %s\n",
                glass && glass->property("ticking").toBool() ? "animates" : "stands still");
    std::printf("water views: cup and girl peek shown: CPU %.1f %% of one core\n",
                measure(seconds));
    window.hide();
    std::printf("water views: same views hidden: CPU %.1f %% of one core\n", measure(seconds / 2));
    return 0;
}
