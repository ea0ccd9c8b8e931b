// The application library's entry, called by the Nimbrel executable for a normal start.
#include "DisplayCheck.h"
#include "IslandQmlPlugins.h"
#include "RendererChoice.h"
#include "SettingsQmlPlugins.h"
#include "TerminationSignals.h"

#include "app/EntryUsage.h"
#include "app/LockScreen/LockClock.h"
#include "app/Settings/Settings.h"
#include "app/Shell/AppDelegate.h"
#include "app/Shell/DeveloperSwitches.h"
#include "app/Shell/HeapTrim.h"
#include "platform/Icons/Fonts.h"
#include "platform/Process/WorkPool.h"
#include "platform/SingleInstance/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

Q_LOGGING_CATEGORY(lcApp, "nimbrel.app")

// The shell's own QML module, besides those of the island (IslandQmlPlugins.h).
Q_IMPORT_QML_PLUGIN(NimbrelShellPlugin)

namespace {

// Plain arguments are files handed to the application (a gift file opened with it).
QStringList fileArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-')))
            files.append(QFileInfo(argument).absoluteFilePath());
    return files;
}

// How the island's windows draw on this display (RendererChoice.h).
nimbrel::RendererDecision islandRenderer(int argc, char** argv) {
    return nimbrel::usesX11()
               ? nimbrel::chooseRenderer(
                     nimbrel::rendererInputs(nimbrel::x11DisplayName(argc, argv)))
               : nimbrel::RendererDecision{nimbrel::Renderer::QtDefault, "Qt's default renderer"};
}

QString runtimeDir() {
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return dir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : dir;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int nimbrel_app_main(int argc, char** argv) {
    nimbrel::limitHeapArenas();
    QGuiApplication::setApplicationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Nimbrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("nimbrel"));
    // An island never quits because its last window closed: it lives until terminated.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    nimbrel::prepareDeveloperSwitchEnvironment(argc, argv);
    nimbrel::preferOneSoftwareGlThread();
    // Read on a worker while the display connection below is set up; the environment is set
    // (EarlyEnvironment.h). Qt's own only change to it from here is taking out the launcher's
    // start-up id, in place, which moves no array.
    nimbrel::Fonts::readConfigurationEarly();
    // Checked before Qt, which would abort with a misleading hint to reinstall.
    if (const auto problem = nimbrel::x11DisplayProblem(argc, argv)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    // A screen locker's saver module: the clock inside the locker's window, until the locker
    // destroys it or ends the module with SIGTERM. Not the island, so no single-instance claim.
    if (arguments.contains(QStringLiteral("--lock-clock"))) {
        // Drawn as the island is. Where OpenGL runs on the CPU, Mesa's rasteriser writes past
        // its buffer when the locker destroys the window under a frame (the heap was seen
        // corrupted); the software renderer only loses that frame's flush.
        nimbrel::applyRenderer(islandRenderer(argc, argv));
        nimbrel::Fonts::load();
        nimbrel::TerminationSignals termination;
        QObject::connect(&termination, &nimbrel::TerminationSignals::terminationRequested, &app,
                         [] { QCoreApplication::quit(); });
        return nimbrel::runLockClock(qgetenv("XSCREENSAVER_WINDOW"));
    }

    // Developer switches render or probe, and end the process.
    if (const auto devSwitch =
            nimbrel::findDeveloperSwitch(nimbrel::developerSwitches(), arguments)) {
        if (!devSwitch->run) {
            std::fprintf(stderr, "Nimbrel: %s is not available in this build\n",
                         qPrintable(devSwitch->name));
            return 2;
        }
        if (!nimbrel::applyDeveloperLanguage(arguments))
            return 2;
        return devSwitch->run();
    }

    // A normal start takes files and "--welcome". Anything else that looks like a switch is
    // a mistake to report, not something to start the island without. Qt has taken its own
    // options (-platform, -display, …) out of the arguments by now.
    std::vector<std::string> startArguments;
    for (const QString& argument : arguments)
        startArguments.push_back(argument.toLocal8Bit().toStdString());
    if (const std::string unknown = nimbrel::entry::unknownSwitch(startArguments);
        !unknown.empty()) {
        std::fputs(nimbrel::entry::unknownSwitchText(unknown).c_str(), stderr);
        return 2;
    }

    // Chosen for the island only: the developer switches above render their sheets the way
    // their references were made.
    const nimbrel::RendererDecision renderer = islandRenderer(argc, argv);
    nimbrel::applyRenderer(renderer);
    nimbrel::keepQtPaintingPoolSmall();

    // One island per user session: a second start hands its files to the first and ends.
    const QStringList files = fileArguments(arguments);
    nimbrel::SingleInstance instance(runtimeDir());
    if (instance.claim(files) == nimbrel::SingleInstance::Role::secondary) {
        if (instance.handedOver() == files.size())
            qCInfo(lcApp, "App: already running; handed over %d file(s)", int(files.size()));
        else
            qCWarning(lcApp, "⚠️ App: already running; handed over %d of %d file(s)",
                      int(instance.handedOver()), int(files.size()));
        return 0;
    }

    qCInfo(lcApp, "App: drawing with %s", renderer.reason.c_str());
    nimbrel::Fonts::load();
    // The one live settings model: defaults, the stored document, the interface language.
    nimbrel::SettingsEnvironment environment = nimbrel::SettingsEnvironment::system();
    // The agent monitor, which the nook's pages depend on, starts with the delegate below.
    const nimbrel::AppDelegate* running = nullptr;
    environment.agentsActive = [&running] {
        return running && running->agentsActive();
    };
    nimbrel::Settings settings(environment);
    nimbrel::AppDelegate delegate(settings, *environment.defaults);
    running = &delegate;
    // Forgotten before the delegate goes, so the settings never ask a destroyed one.
    const std::unique_ptr<const nimbrel::AppDelegate*, void (*)(const nimbrel::AppDelegate**)>
        forget(&running, [](const nimbrel::AppDelegate** p) { *p = nullptr; });
    QObject::connect(&instance, &nimbrel::SingleInstance::filesReceived, &delegate,
                     [&delegate](const QStringList& paths) {
                         if (!delegate.openFiles(paths))
                             qCInfo(lcApp, "App: refused %d handed-over file(s)",
                                    int(paths.size()));
                     });
    if (!files.isEmpty() && !delegate.openFiles(files))
        qCInfo(lcApp, "App: refused %d file argument(s)", int(files.size()));

    nimbrel::TerminationSignals termination;
    QObject::connect(&termination, &nimbrel::TerminationSignals::terminationRequested, &app,
                     [](int sig) {
                         qCInfo(lcApp, "App: signal %d, quitting", sig);
                         QCoreApplication::quit();
                     });

    // The islands are shown before the event loop first turns: its first turn sets up the
    // accessibility bridge over D-Bus, which need not hold back the first window.
    delegate.applicationDidFinishLaunching();
    qCInfo(lcApp, "App: started");
    const int status = QGuiApplication::exec();
    // Changes made in the last 1.2 s before quitting are still stored.
    delegate.applicationWillTerminate();
    qCInfo(lcApp, "App: stopped");
    return status;
}
