// The application library's entry, called by the Nimbrel executable for a normal start.
#include "TerminationSignals.h"

#include "app/Settings/Settings.h"
#include "platform/Icons/Fonts.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtQml/qqmlextensionplugin.h>

Q_LOGGING_CATEGORY(lcApp, "nimbrel.app")

// Our QML modules are static: each is pulled into this library by naming its plugin here
// (and linking its plugin target). docs/qml-modules.md
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)

extern "C" __attribute__((visibility("default"))) int nimbrel_app_main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("nimbrel"));
    // An island never quits because its last window closed: it lives until terminated.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication app(argc, argv);
    nimbrel::Fonts::load();
    // The one live settings model: defaults, the stored document, the interface language.
    nimbrel::Settings settings(nimbrel::SettingsEnvironment::system());

    nimbrel::TerminationSignals termination;
    QObject::connect(&termination, &nimbrel::TerminationSignals::terminationRequested, &app,
                     [](int sig) {
                         qCInfo(lcApp, "App: signal %d, quitting", sig);
                         QCoreApplication::quit();
                     });

    qCInfo(lcApp, "App: started");
    const int status = QGuiApplication::exec();
    // Changes made in the last 1.2 s before quitting are still stored.
    settings.saveNow();
    qCInfo(lcApp, "App: stopped");
    return status;
}
