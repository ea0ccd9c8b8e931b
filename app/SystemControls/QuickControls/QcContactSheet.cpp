/*
 * Renders one QML view to a PNG file without putting it in a window of its own. The view gets a
 * Settings object built on an in-memory store, is drawn to an image, and the image is written to
 * the given path. A step that fails logs a warning and ends the run with status 1.
 */
#include "app/SystemControls/QuickControls/QcContactSheet.h"

#include "app/Settings/Settings.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace nimbrel::QcContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QcContactSheet.qml"));

} // namespace

int render(const QString& outputPath) {
    // The order of these locals matters: they are destroyed in reverse, so the view goes before
    // the engine, and both go before the settings the view refers to.
    MemoryUserDefaults memory;
    SettingsEnvironment env = SettingsEnvironment::detached(memory);
    Settings settings(env);

    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kSheetView);
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties(
                  {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)}})
            : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // Also null when the view loaded but its root is not a QQuickItem.
    if (!item) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    const QImage image = ItemSnapshot::render(*item, QColor::fromRgbF(0.45f, 0.45f, 0.45f));
    if (image.isNull()) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: the renderer gave no image");
        return 1;
    }
    // The result holds the error text, so a value here means failure.
    if (const auto failed = ItemSnapshot::writePng(image, outputPath)) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: could not write %s: %s",
                  qPrintable(outputPath), qPrintable(*failed));
        return 1;
    }
    qCInfo(lcSystemControls, "QC sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::QcContactSheet
