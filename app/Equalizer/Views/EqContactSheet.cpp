/*
 * Renders a QML view of the equaliser into a PNG with fixed sample data. render() builds settings
 * that live in memory, sets the equaliser values in them, hands them to the view as initial
 * properties, then takes an image of the root item and writes it. A failure to load, to render or
 * to write is logged and ends the run with status 1.
 */
#include "app/Equalizer/Views/EqContactSheet.h"

#include "app/Equalizer/EqLog.h"
#include "app/Settings/Settings.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <memory>

namespace nimbrel::EqContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Equalizer/EqContactSheet.qml"));

} // namespace

const QList<double>& demoGains() {
    static const QList<double> gains{-8.3, 9.8, -12.0, 2.1, 12.0, 3.5, 7.0, 8.2, 7.1, 4.3};
    return gains;
}

const QList<double>& demoLevels() {
    static const QList<double> levels{0.85, 0.7, 0.5, 0.35, 0.6, 0.45, 0.3, 0.5, 0.25, 0.15};
    return levels;
}

double panelWidth(std::optional<double> notchWidth) {
    // A notch 200 wide gives 580; one 100 wide gives 480, which the minimum raises to 560.
    return std::max(notchWidth ? *notchWidth + 380 : 0.0, 560.0);
}

int render(const QString& outputPath) {
    // The user's settings in memory only: whatever this run changes stays here.
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    // The sheet shows the controls whether or not the equaliser could run here.
    env.equalizerAvailable = [] {
        return true;
    };
    Settings settings(env);
    settings.setEqEnabled(true);
    settings.setEqAppMixerEnabled(true);
    settings.setEqGains(demoGains());
    settings.setEqPreset(QStringLiteral("custom"));
    settings.setEqPreamp(0);

    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    QVariantList levels;
    for (const double level : demoLevels())
        levels << level;
    // The view is given a plain pointer to the settings, which are declared before the engine and
    // the root and so are destroyed after them. Initial properties are set before creation
    // completes, so the bindings find the settings from the start.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)},
         {QStringLiteral("panelWidth"), panelWidth(env.notchWidth())},
         {QStringLiteral("demoLevels"), levels}}));
    // The cast gives null both when nothing was created and when the root is not a QQuickItem, so
    // one check covers the two.
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        qCWarning(lcEq, "⚠️ EQ sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }

    const QImage image = ItemSnapshot::render(*item, Qt::black);
    if (image.isNull()) {
        qCWarning(lcEq, "⚠️ EQ sheet: the renderer gave no image");
        return 1;
    }
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcEq, "⚠️ EQ sheet: could not write %s: %s", qPrintable(outputPath),
                  qPrintable(*failed));
        return 1;
    }
    qCInfo(lcEq, "EQ sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(), image.height());
    return 0;
}

} // namespace nimbrel::EqContactSheet
