/*
 * Draws one sample sheet to a PNG and turns the outcome into an exit status. The mode picks a row
 * of constants, from which render() builds settings, music and weather that live only for the
 * call, then a list model from GridSheetData. These go as initial properties into the QML view the
 * mode names, and the resulting item is snapshotted and written. A stage that fails logs a warning
 * and returns 1, so nothing later runs.
 */
#include "app/Grid/Sheets/GridContactSheet.h"

#include "app/Drawing/DemoArt.h"
#include "app/Grid/Sheets/GridSheetData.h"
#include "app/Grid/Sheets/SampleMusic.h"
#include "app/Settings/Settings.h"
#include "app/Weather/WeatherController.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/ScratchFile.h"
#include "platform/Storage/UserDefaults.h"
#include "platform/Time/Clock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtMath>

#include <memory>

Q_LOGGING_CATEGORY(lcGridSheet, "nimbrel.grid")

namespace nimbrel::GridContactSheet {

namespace {

// Linux has no built-in notch: the island hangs round the virtual one.
constexpr double kVirtualNotchWidth = 200;

// The palette is kept as a function pointer, so looking up a mode builds no colour list until
// render() calls it.
struct ModeInfo {
    const char* view;
    const char* logPrefix;
    int links;
    QList<QColor> (*palette)();
    const char* title;
    const char* artist;
};

// Mode::sizes leaves the switch and uses the return below it, which gives the function a result on
// each path while the switch still names every mode.
ModeInfo info(Mode mode) {
    switch (mode) {
    case Mode::grid:
        return {"GridContactSheet",
                "Grid contact sheet",
                14,
                GridSheetData::gridSheetPalette,
                "Bài hát mẫu",
                "Nghệ sĩ"};
    case Mode::islandMatch:
        return {"IslandMatchSheet", "Island match sheet", 6, GridSheetData::islandMatchPalette,
                "PianoDeux",        "Brave Browser"};
    case Mode::sizes:
        break;
    }
    return {
        "GridSizesSheet", "Grid sizes matrix", 8, GridSheetData::gridSizesPalette, "Bài hát mẫu",
        "Nghệ sĩ"};
}

// Fixed readings, so the tiles do not depend on live weather: grid and sizes share the second set,
// islandMatch has its own with a longer city name.
WeatherNow sampleWeather(Mode mode) {
    WeatherNow now;
    now.isDay = true;
    now.windKmh = 8;
    if (mode == Mode::islandMatch) {
        now.tempC = 27;
        now.code = 95;
        now.city = QStringLiteral("Đường Nguyễn Trãi");
        now.feelsLikeC = 33;
        now.humidity = 94;
        now.aqi = 117;
    } else {
        now.tempC = 28;
        now.code = 2;
        now.city = QStringLiteral("HN");
        now.feelsLikeC = 30;
        now.humidity = 70;
        now.aqi = 80;
    }
    return now;
}

} // namespace

QString defaultPath(Mode mode) {
    switch (mode) {
    case Mode::grid:
        return scratchFile(kGridName);
    case Mode::islandMatch:
        return scratchFile(kIslandMatchName);
    case Mode::sizes:
        break;
    }
    return scratchFile(kSizesName);
}

// Locals are destroyed in reverse order, so the QML root and the engine go while the settings,
// music and weather objects handed to the view still exist. Keep those three declared above the
// engine.
int render(Mode mode, const QString& outputPath) {
    const ModeInfo mi = info(mode);

    // The user's settings in memory only: the sample links, water and grid flag stay here.
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    Settings settings(env);
    if (mode == Mode::islandMatch)
        settings.setIslandUsesGrid(true);
    settings.setQuickLinks(GridSheetData::sampleLinks(mi.links, mi.palette()));
    // The water count needs today's date beside it, because a count from an earlier day shows as
    // 0. The date comes from the clock of the environment the settings were built with.
    if (mode == Mode::sizes) {
        settings.setWaterConsumedML(900);
        settings.setWaterConsumedDate(env.clock->now());
    }

    SampleMusic music(QString::fromUtf8(mi.title), QString::fromUtf8(mi.artist), DemoArt::cover(),
                      DemoArt::coverColor());
    WeatherController weather(settings, *env.scheduler);
    weather.setNow(sampleWeather(mode));

    QVariantList model;
    switch (mode) {
    case Mode::grid:
        model = GridSheetData::gridSheetModel();
        break;
    case Mode::islandMatch:
        model = GridSheetData::islandMatchModel(settings, kVirtualNotchWidth);
        break;
    case Mode::sizes:
        model = GridSheetData::sizeMatrixModel();
        break;
    }

    QQmlEngine engine;
    registerQmlModules(engine);
    const QUrl url(
        QStringLiteral("qrc:/qt/qml/Nimbrel/Grid/Sheets/%1.qml").arg(QLatin1String(mi.view)));
    QQmlComponent component(&engine, url);
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties(
                  {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)},
                   {QStringLiteral("music"), QVariant::fromValue<QObject*>(&music)},
                   {QStringLiteral("weather"), QVariant::fromValue<QObject*>(&weather)},
                   {QStringLiteral("model"), model}})
            : nullptr);
    // The cast gives null both when the component made nothing and when its root is not a
    // QQuickItem, so one check covers both.
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        qCWarning(lcGridSheet, "⚠️ Grid sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    const QImage image = ItemSnapshot::render(*item, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    if (image.isNull()) {
        qCWarning(lcGridSheet, "⚠️ Grid sheet: the renderer gave no image");
        return 1;
    }
    // The result holds a value only on failure: the error text, which goes into the warning.
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcGridSheet, "⚠️ Grid sheet: could not write %s: %s", qPrintable(outputPath),
                  qPrintable(*failed));
        return 1;
    }
    qCInfo(lcGridSheet, "%s -> %s (%dx%d)", mi.logPrefix, qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::GridContactSheet
