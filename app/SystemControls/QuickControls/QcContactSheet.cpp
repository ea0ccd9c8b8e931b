#include "app/SystemControls/QuickControls/QcContactSheet.h"

#include "app/Settings/Settings.h"
#include "app/SystemControls/SystemControlsLog.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/JsonFileUserDefaults.h"
#include "platform/Storage/Paths.h"
#include "platform/Time/Clock.h"
#include "platform/Time/Scheduler.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace nimbrel::QcContactSheet {

namespace {

const QUrl kSheetView(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QcContactSheet.qml"));
const QString kSettingsKey = QStringLiteral("settings.v1");


} // namespace

int render(const QString& outputPath) {
    MemoryUserDefaults memory;
    if (const QVariant stored = JsonFileUserDefaults::peek(Paths::current().defaultsFile(), kSettingsKey); stored.isValid())
        memory.setValue(kSettingsKey, stored);
    SettingsEnvironment env;
    env.defaults = &memory;
    env.clock = &Clock::system();
    env.scheduler = &Scheduler::main();
    env.paths = Paths::current();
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
    if (!item) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: the view did not load: %s",
                  qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window.setColor(QColor::fromRgbF(0.45f, 0.45f, 0.45f));
    item->setParentItem(window.contentItem());
    const QSize size(qCeil(item->implicitWidth()), qCeil(item->implicitHeight()));
    item->setSize(size);
    window.resize(size);
    window.show();
    const QDeadlineTimer deadline(5000);
    while (!window.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QImage image = window.isExposed() ? window.grabWindow() : QImage();
    window.hide();
    if (image.isNull()) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: the renderer gave no image");
        return 1;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: could not encode the picture");
        return 1;
    }
    atomic::WriteOptions options;
    options.mode = 0644;
    if (const auto written = writeFileAtomically(outputPath, png, options); !written) {
        qCWarning(lcSystemControls, "⚠️ QC sheet: could not write %s: %s",
                  qPrintable(outputPath), qPrintable(describe(written)));
        return 1;
    }
    qCInfo(lcSystemControls, "QC sheet -> %s (%dx%d)", qPrintable(outputPath), image.width(),
           image.height());
    return 0;
}

} // namespace nimbrel::QcContactSheet
