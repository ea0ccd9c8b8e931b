/*
 * Loads a QML view, hands it a list of labelled weather scenes with one shared time and a cell
 * size, and saves the picture of it as a PNG. `run` turns the command line into a size and a path,
 * and `render` does the rest in one pass. The view, the image and the file are checked in that
 * order, and the first to fail logs a warning and ends with status 1.
 */
#include "app/Weather/Views/WeatherContactSheet.h"

#include "app/Localization/L10n.h"
#include "app/Weather/Sky/SkyMath.h"
#include "app/Weather/WeatherLog.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/ScratchFile.h"
#include "platform/Time/Clock.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace nimbrel::WeatherContactSheet {

namespace {
const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/Weather/WeatherContactSheet.qml"));
} // namespace

const QList<Case>& cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order of the cells.
    static const QList<Case> all{
        {QStringLiteral("trayfiles.wxClearDay"), 0, true},
        {QStringLiteral("trayfiles.wxClearNight"), 0, false},
        {QStringLiteral("trayfiles.wxFewCloudsDay"), 2, true},
        {QStringLiteral("trayfiles.wxFewCloudsNight"), 2, false},
        {QStringLiteral("trayfiles.wxCloudyDay"), 3, true},
        {QStringLiteral("trayfiles.wxCloudyNight"), 3, false},
        {QStringLiteral("trayfiles.wxFog"), 45, true},
        {QStringLiteral("trayfiles.wxDrizzle"), 61, true},
        {QStringLiteral("trayfiles.wxHeavyRain"), 65, true},
        {QStringLiteral("trayfiles.wxSnow"), 73, true},
        {QStringLiteral("trayfiles.wxThunderDay"), 95, true},
        {QStringLiteral("trayfiles.wxThunderNight"), 95, false},
    };
    return all;
}

QSizeF cellSize(bool chip) {
    return chip ? QSizeF(260, 54) : QSizeF(520, 150);
}

QString outputPath(bool chip) {
    return scratchFile(chip ? "weather_contact_chip.png" : "weather_contact.png");
}

int render(bool chip, const QString& path) {
    // Declared before the component and the root, so it is destroyed after them; both still need
    // their engine while they go.
    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    QVariantList cells;
    for (const Case& c : cases())
        cells.append(QVariantMap{{QStringLiteral("label"), L(c.labelKey)},
                                 {QStringLiteral("code"), c.code},
                                 {QStringLiteral("day"), c.day}});
    const QSizeF cell = cellSize(chip);
    // Every cell shows the same moment, one still frame.
    const double t = SkyMath::secondsSinceReference(Clock::system().now().toMSecsSinceEpoch());
    // Initial properties are in place before the view's creation completes, so its bindings start
    // from the real cells and time. The root has no parent, so the pointer here owns it.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("cells"), cells},
         {QStringLiteral("cellWidth"), cell.width()},
         {QStringLiteral("cellHeight"), cell.height()},
         {QStringLiteral("title"), L(QStringLiteral("trayfiles.contactSheetTitle"))},
         {QStringLiteral("time"), t}}));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // Covers two cases: nothing was created, or the root is not a visual item.
    if (!item) {
        qCWarning(lcWeather, "⚠️ Weather sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }

    const QImage image = ItemSnapshot::render(*item, Qt::black);
    if (image.isNull()) {
        qCWarning(lcWeather, "⚠️ Weather sheet: the renderer gave no image");
        return 1;
    }
    // A value here means failure and holds the error text; an empty answer means the file was
    // written.
    if (const auto failed = ItemSnapshot::writePng(image, path)) {
        qCWarning(lcWeather, "⚠️ Weather sheet: could not write %s: %s", qPrintable(path),
                  qPrintable(*failed));
        return 1;
    }
    qCInfo(lcWeather, "Contact sheet -> %s (%dx%d)", qPrintable(path), image.width(),
           image.height());
    return 0;
}

// With "--chip" the cells are 260 by 54 and go to weather_contact_chip.png, so the two kinds of
// sheet never overwrite each other. Other arguments are ignored.
int run(const QStringList& arguments) {
    const bool chip = arguments.contains(QStringLiteral("--chip"));
    return render(chip, outputPath(chip));
}

} // namespace nimbrel::WeatherContactSheet
