// The application library's entry, called by the Nimbrel executable for a normal start.
#include "TerminationSignals.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "nimbrel.app")

extern "C" __attribute__((visibility("default"))) int nimbrel_app_main(int argc, char** argv) {
    QGuiApplication::setApplicationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("nimbrel"));
    // An island never quits because its last window closed: it lives until terminated.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication app(argc, argv);

    nimbrel::TerminationSignals termination;
    QObject::connect(&termination, &nimbrel::TerminationSignals::terminationRequested, &app,
                     [](int sig) {
                         qCInfo(lcApp, "App: signal %d, quitting", sig);
                         QCoreApplication::quit();
                     });

    qCInfo(lcApp, "App: started");
    const int status = QGuiApplication::exec();
    qCInfo(lcApp, "App: stopped");
    return status;
}
