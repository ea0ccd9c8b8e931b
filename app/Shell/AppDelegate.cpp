#include "app/Shell/AppDelegate.h"

#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/HookInstaller.h"
#include "app/Agent/TranscriptReader.h"
#include "app/Agent/Views/AgentPaneModel.h"
#include "app/Aquarium/AquariumGame.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/PipeWireAppAudio.h"
#include "app/Equalizer/PipeWireTap.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"
#include "app/FileTray/FileTray.h"
#include "app/FileTray/ImageUploader.h"
#include "app/FileTray/TrayActions.h"
#include "app/Focus/FocusLauncher.h"
#include "app/Focus/FocusModeWindowController.h"
#include "app/Focus/FocusSceneStore.h"
#include "app/Island/PaneFiles.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/LockScreen/LockScreenController.h"
#include "app/LockScreen/LockScreenLauncher.h"
#include "app/LockScreen/LockScreenPaneModel.h"
#include "app/LockScreen/QtLockWindowHost.h"
#include "app/LockScreen/QuickLock.h"
#include "app/LockScreen/ScreenLockMonitor.h"
#include "app/LockScreen/SystemLock.h"
#include "app/Media/MediaStandIns.h"
#include "app/Music/MusicController.h"
#include "app/Pets/PetStore.h"
#include "app/Pokemon/PokemonCatalogues.h"
#include "app/Pokemon/PokemonDesktopController.h"
#include "app/Pokemon/PokemonDexNavigation.h"
#include "app/Pokemon/PokemonEncounterWindow.h"
#include "app/Pokemon/PokemonGiftRegistration.h"
#include "app/Pokemon/PokemonStore.h"
#include "app/Scenes/IslandSceneStore.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/Shell/FirstFrame.h"
#include "app/Shell/HeapTrim.h"
#include "app/Shell/HotkeyManager.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchViewModel.h"
#include "app/Shell/NotchWindow.h"
#include "app/Shell/PeekSounds.h"
#include "app/Shell/SelectionAction.h"
#include "app/Shell/ShellLog.h"
#include "app/Shell/SoundFile.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/Translator/SelectionTranslation.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/Water/WaterSound.h"
#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherServices.h"
#include "app/WidgetSettings/ChargePaneModel.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
#include "platform/DisplayPower/DisplayPower.h"
#include "platform/FolderWatcher/InotifyFolderWatcher.h"
#include "platform/Hotkeys/HotkeyBackend.h"
#include "platform/Http/HttpClient.h"
#include "platform/Icons/QmlModules.h"
#include "platform/IslandWindow/CompositorMonitor.h"
#include "platform/IslandWindow/DragPasteboard.h"
#include "platform/KeyboardFocus/KeyboardHandback.h"
#include "platform/LoginItem/LoginItem.h"
#include "platform/Pasteboard/ClipboardOwner.h"
#include "platform/Pasteboard/QtPasteboard.h"
#include "platform/PointerMonitor/PointerMonitor.h"
#include "platform/PowerSource/PowerSource.h"
#include "platform/Process/QtProcessRunner.h"
#include "platform/Process/WorkPool.h"
#include "platform/Quick/RenderingInfo.h"
#include "platform/Screens/QtScreenSource.h"
#include "platform/Session/SessionActivity.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/Paths.h"
#include "platform/Storage/WrittenFolders.h"
#include "platform/Time/Clock.h"
#include "platform/Time/RandomSource.h"
#include "platform/Time/Scheduler.h"
#include "platform/UserPresence/UserPresence.h"

#include <QCursor>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QStandardPaths>

#include <ctime>
#include <utility>

namespace nimbrel {

namespace {
const QUrl kIslandView(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/NotchView.qml"));
// Loaded by the island view when it first opens: the open pane, which loads each pane from the
// pane's own file, and the controls over it.
const QUrl kOpenIslandPane(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/ExpandedPane.qml"));
const QUrl kOpenIslandControls(QStringLiteral("qrc:/qt/qml/Nimbrel/Island/OpenControls.qml"));
// An island window that has not drawn by then (never exposed) lets the deferred work start.
constexpr std::chrono::milliseconds kFirstFrameFallback(3000);
} // namespace

AppDelegate::AppDelegate(Settings& settings, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_settings(settings), m_defaults(defaults) {}

AppDelegate::~AppDelegate() {
    atomic::stopRecordingWrittenFolders();
    // Windows go before the engine that created their views, and the islands before the
    // controllers they read.
    m_lockPane.reset();
    m_lockScreen.reset();
    m_lockHost.reset();
    m_pokemonDesktop.reset();
    m_encounterWindow.reset();
    m_settingsWindow.reset();
    FocusLauncher::shared().setOpener({});
    m_focusRoom.reset();
    m_agentPane.reset();
    m_chargePane.reset();
    m_hotkeys.reset();
    m_hotkeyBackend.reset();
    m_selectionTranslation.reset();
    m_selection.reset();
    m_notch.reset();
    m_preview.reset();
    m_agents.reset();
    m_weather.reset();
    m_bluetooth.reset();
    m_bluetoothSource.reset();
    m_scenes.reset();
    m_music.reset();
    m_translator.reset();
    m_equalizer.reset();
    m_eqApps.reset();
    m_eqTap.reset();
}

void AppDelegate::applicationDidFinishLaunching() {
    // Before anything below writes a file.
    cleanWrittenFolders();
    // Text fields in the island's panes have the usual editing keys (undo, redo, cut, copy,
    // paste, select all) from Qt Quick itself; there is no menu bar to install them in.
    m_welcome = std::make_unique<WelcomeCenter>(m_defaults);
    m_welcome->noteLaunch(QCoreApplication::arguments());
    m_services.welcomeActive = [this] {
        return m_welcome->active();
    };
    connect(m_welcome.get(), &WelcomeCenter::activeChanged, &m_events, &ShellEvents::changed);
    startApp();
}

void AppDelegate::startApp() {
    // The order of start-up is fixed; each feature inserts its start at its place here.
    // The welcome shows shortly after start-up when it is due. The updater, focus-room
    // opener, Pokémon switch, desktop encounters and lock screen come next as their
    // subsystems arrive.
    m_welcomeStart = ScopedTask(Scheduler::main(),
                                Scheduler::main().after(std::chrono::milliseconds(1200),
                                                        [this] { m_welcome->startIfNeeded(); }));

    // Work the first frame does not need waits until it is shown.
    m_firstFrame = std::make_unique<FirstFrameGate>(Scheduler::main(), kFirstFrameFallback);
    m_heapRest =
        std::make_unique<HeapRest>(Scheduler::main(), [] { handBackHeap("the islands rested"); });

    // Now playing.
    m_http = std::make_unique<HttpClient>();
    // The island's translator, shared by its tab and the translate-selection hot key.
    m_translator = std::make_unique<TranslateController>(*m_http, Scheduler::main(),
                                                         TranslateController::defaultEndpoint());
    m_music = std::make_unique<MusicController>(m_settings, Clock::system(), Scheduler::main(),
                                                *m_http, QDBusConnection::sessionBus());
    m_services.musicTitle = [this] {
        return m_music->now().title;
    };
    connect(m_music.get(), &MusicController::nowChanged, &m_events, &ShellEvents::changed);
    m_music->start();

    // The connected Bluetooth devices, followed while the status corner shows them.
    m_bluetoothSource = createSystemBluetoothSource();
    m_bluetooth = std::make_unique<BluetoothController>(m_settings, *m_bluetoothSource);
    // The weather refreshes every 15 minutes while some view needs it. Its first request
    // waits for the first frame: preparing the network's encryption alone takes longer than
    // drawing the island.
    m_weather = std::make_unique<WeatherController>(
        m_settings, Scheduler::main(),
        std::make_unique<WeatherServices>(*m_http, WeatherEndpoints::fromEnvironment(),
                                          Clock::system()));
    m_firstFrame->then([this] { m_weather->start(); });
    // The video scenes of the island's background, downloaded when chosen.
    m_scenes = std::make_unique<IslandSceneStore>(
        *m_http, m_defaults, IslandSceneStore::defaultOptions(Paths::current().appSupportDir()));
    // The window that had the keyboard before a click into the island gets it back when the
    // island closes (through the window manager).
    m_keyboard = std::make_unique<KeyboardHandback>(createX11ActiveWindowBackend());
    // The ticker fetches while one of its views is switched on. The system monitor samples
    // while one of its views is on screen and it is switched on. The quick controls follow
    // the monitors from now on (the output volume once the first frame is shown); the
    // battery centre reads the low-power state.
    TickerController::shared().configure(&m_settings);
    SystemMonitorController::shared().setSettings(&m_settings);
    SystemControlsCenter* quickControls = SystemControlsCenter::shared();
    quickControls->configure(m_settings);
    m_services.dialDragging = [quickControls] {
        return quickControls->dialDragging();
    };
    // The battery centre limits the charge by the live settings from now on.
    BatteryCenter::shared()->setSettings(&m_settings);
    // The collection game's store and the wild Pokémon on the desktop come once the first
    // frame is shown (startGame): the closed island draws neither, and the store waits for
    // the game's catalogue, still read on a worker. Where the Pokédex stands is kept from now.
    m_pokemonNavigation = std::make_unique<PokemonDexNavigation>();
    m_services.openPokemon = [this](bool album) {
        m_pokemonNavigation->openPokemon(album);
    };

    // The clipboard history follows its two settings from now on.
    ClipboardStore& clipboard = ClipboardStore::shared();
    clipboard.setMaxItems(int(m_settings.clipboardMaxItems()));
    clipboard.setEnabled(m_settings.clipboardEnabled());
    observe(
        &m_settings, &Settings::clipboardEnabled, &Settings::clipboardEnabledChanged, this,
        [&clipboard](bool on) { clipboard.setEnabled(on); }, ObserveOptions{true, false});
    observe(
        &m_settings, &Settings::clipboardMaxItems, &Settings::clipboardMaxItemsChanged, this,
        [&clipboard](qint64 n) { clipboard.setMaxItems(int(std::clamp<qint64>(n, 0, 100000))); },
        ObserveOptions{true, false});

    // The system-wide equaliser: restores an output left behind by a crash, then follows
    // its switches.
    const QString eqFolder = Paths::current().appSupportPath(QStringLiteral("Equalizer"));
    m_eqTap = std::make_unique<PipeWireTap>(
        eqFolder.isEmpty() ? QString() : eqFolder + QStringLiteral("/previous-output.json"),
        Scheduler::main());
    removeStaleTemporaries(eqFolder);
    m_eqApps = std::make_unique<PipeWireAppAudio>();
    m_equalizer = std::make_unique<EqualizerController>(*m_eqTap, Clock::system(),
                                                        Scheduler::main(), m_eqApps.get());
    m_equalizer->configure(m_settings);

    // The coding-agent monitor exists before the islands that show it; it starts at its
    // place below.
    m_transcripts = std::make_unique<TranscriptReader>(AgentPaths::homeDir());
    m_agents = std::make_unique<AgentMonitor>(AgentMonitor::Config::fromHome(), Clock::system(),
                                              Scheduler::main(), *m_transcripts);
    connect(m_agents.get(), &AgentMonitor::sessionsChanged, &m_events, &ShellEvents::changed);
    // The nook lists the agent widget only while agents are active: the settings' derived
    // pages follow when that flips.
    connect(m_agents.get(), &AgentMonitor::sessionsChanged, this, [this, active = false]() mutable {
        if (m_agents->hasActive() == active)
            return;
        active = !active;
        m_settings.refreshDerived();
    });

    // The islands.
    m_uploader = std::make_unique<ImageUploader>(*m_http, ImageUploader::defaultEndpoint());
    Pasteboard* pasteboard = QtPasteboard::system();
    m_tray = std::make_unique<FileTray>(m_uploader.get(), pasteboard);
    connect(m_tray.get(), &FileTray::draggingOutChanged, &m_events, &ShellEvents::changed);
    m_folderWatcher = std::make_unique<InotifyFolderWatcher>();
    m_clipboardOwner = createX11ClipboardOwner();
    m_engine = std::make_unique<QQmlEngine>();
    registerQmlModules(*m_engine);
    // The island's view leaves its open pane and controls until it first opens, and each
    // tab's pane until it first shows. The controls and the pane the island opens on (the
    // nook, with the widgets it draws) are compiled in the background once the first frame is
    // shown, so the first opening does not wait for them; the engine keeps what it compiled
    // for the view.
    m_firstFrame->then([this] {
        QList<QUrl> files{kOpenIslandPane, kOpenIslandControls};
        files += island::firstPaneFiles(m_settings, !m_music->title().isEmpty());
        for (const QUrl& file : files)
            m_firstIslandPanes.push_back(
                std::make_unique<QQmlComponent>(m_engine.get(), file, QQmlComponent::Asynchronous));
        // Compiling leaves freed memory in the loader thread's heap, and start-up's bindings
        // leave garbage in the script heap: both handed back once done (the compiled panes
        // stay).
        auto compiled = [this] {
            for (const auto& pane : m_firstIslandPanes)
                if (pane->isLoading())
                    return;
            m_engine->collectGarbage();
            handBackHeap("the open island's first pane was compiled");
        };
        for (const auto& pane : m_firstIslandPanes)
            if (pane->isLoading())
                connect(pane.get(), &QQmlComponent::statusChanged, this, compiled);
        compiled();
    });
    // The settings window, opened by the islands' gear; it is built on its first opening.
    // Features add their panes of its Widgets page to the registry here.
    m_widgetPanes = std::make_unique<WidgetPaneRegistry>();
    // The clock, weather, file tray and clipboard panes need the live settings alone.
    const std::pair<WidgetKind, const char*> settingsOnlyPanes[] = {
        {WidgetKind::clock, "Weather/ClockWidgetSettings.qml"},
        {WidgetKind::weather, "Weather/WeatherWidgetSettings.qml"},
        {WidgetKind::fileTray, "FileTray/FileTrayWidgetSettings.qml"},
        {WidgetKind::clipboard, "FileTray/ClipboardWidgetSettings.qml"},
        {WidgetKind::mirror, "Mirror/MirrorWidgetSettings.qml"},
        {WidgetKind::calculator, "Tools/CalculatorWidgetSettings.qml"},
        {WidgetKind::quickLinks, "Tools/QuickLinksWidgetSettings.qml"},
        {WidgetKind::ticker, "Tools/TickerWidgetSettings.qml"},
    };
    for (const auto& [kind, file] : settingsOnlyPanes)
        m_widgetPanes->registerPane(
            kind, {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/") + QLatin1String(file)), {}});
    m_widgetPanes->registerPane(
        WidgetKind::quickControls,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/QuickControls/QuickControlsWidgetSettings.qml")),
         [] {
             return QVariantMap{{QStringLiteral("center"),
                                 QVariant::fromValue<QObject*>(SystemControlsCenter::shared())}};
         }});
    m_widgetPanes->registerPane(
        WidgetKind::systemMonitor,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/SystemControls/SystemMonitorWidgetSettings.qml")),
         [] {
             return QVariantMap{
                 {QStringLiteral("monitor"),
                  QVariant::fromValue<QObject*>(&SystemMonitorController::shared())}};
         }});
    // The focus room, opened from the island's focus panel, the focus pane and its hot key.
    m_focusRoom = std::make_unique<FocusModeWindowController>(FocusModeWindowController::Deps{
        *m_engine,
        Clock::system(),
        Scheduler::main(),
        [this] {
            return QVariantMap{
                {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&m_settings)},
                {QStringLiteral("music"), QVariant::fromValue<QObject*>(m_music.get())}};
        },
        {},
        [this] {
            if (!m_focusScenes)
                m_focusScenes = std::make_unique<FocusSceneStore>(
                    *m_http, m_defaults,
                    FocusSceneStore::defaultOptions(Paths::current().appSupportDir()));
            return m_focusScenes.get();
        }});
    FocusLauncher::shared().setOpener([this] { m_focusRoom->show(); });
    m_widgetPanes->registerPane(
        WidgetKind::focus,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Focus/FocusWidgetSettings.qml")), {}});
    // The desktop pets: the island asks the store whether its pet can show, and the pet's
    // pane edits the pet and picks it from the installed and bundled packs.
    PetStore& pets = PetStore::shared();
    m_services.petPackSelected = [&pets] {
        return pets.hasSelectedPack();
    };
    connect(&pets, &PetStore::changed, &m_events, &ShellEvents::changed);
    m_widgetPanes->registerPane(
        WidgetKind::pet,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pets/Views/PetWidgetSettings.qml")), {}});
    m_widgetPanes->registerPane(
        WidgetKind::pokemon,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/PokemonWidgetSettings.qml")), {}});
    // The Widgets page does not list the aquarium (its kind is never available), so this pane
    // is built only where something selects the kind directly.
    m_widgetPanes->registerPane(
        WidgetKind::aquarium,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Aquarium/AquariumWidgetSettings.qml")), [this] {
             return QVariantMap{
                 {QStringLiteral("game"), QVariant::fromValue<QObject*>(m_aquarium.get())}};
         }});
    m_settingsWindow = std::make_unique<SettingsWindowController>(SettingsWindowController::Deps{
        *m_engine,
        m_settings,
        *m_widgetPanes,
        []() -> std::optional<QRect> {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
        },
        [] { QCoreApplication::quit(); },
        m_scenes.get(),
        BatteryCenter::shared(),
    });
    m_services.openSettings = [this] {
        m_settingsWindow->show();
    };
    m_preview = std::make_unique<FilePreviewWindow>(*m_engine);
    m_screens = std::make_unique<QtScreenSource>();
    m_sound = std::make_unique<LazySystemSound>();
    m_soundFile = std::make_unique<SoundFile>();
    m_peekSounds = std::make_unique<PeekSounds>(
        *m_sound, [this](const QString& path) { return m_soundFile->play(path); });
    // The water widget's pane, with the reminder's sound for its preview button.
    m_waterSound = std::make_unique<WaterSound>(*m_sound, m_settings);
    m_widgetPanes->registerPane(
        WidgetKind::water,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Water/WaterReminderWidgetSettings.qml")), [this] {
             return QVariantMap{
                 {QStringLiteral("waterSound"), QVariant::fromValue<QObject*>(m_waterSound.get())}};
         }});
    m_session = createLinuxSessionActivity();
    m_power = createSystemPowerSource();
    // A machine without a battery leaves the battery slot of the closed island out.
    m_services.hasBattery = [this] {
        return m_power && m_power->read().has_value();
    };
    m_pointer = createX11PointerMonitor();
    m_drag = createX11DragPasteboard();
    m_compositor = createX11CompositorMonitor();
    registerWidgetPanes();

    auto pointerUpward = [this] {
        const QPointF p = m_pointer ? m_pointer->location() : QPointF(QCursor::pos());
        return m_screens->space().toUpward(p);
    };
    NotchController::Deps deps{
        m_settings,
        m_services,
        Clock::system(),
        Scheduler::main(),
        *m_screens,
        *m_peekSounds,
        pointerUpward,
        [this] { return m_drag ? m_drag->fileUrls() : QList<QUrl>(); },
        [this]() -> std::optional<BatterySample> {
            const auto reading = m_power ? m_power->read() : std::nullopt;
            if (!reading)
                return std::nullopt;
            return BatterySample{reading->percent, reading->plugged};
        },
        [this](ScreenNotch& notch) -> std::unique_ptr<IslandWindow> {
            // The island's view model lives and dies with its island.
            auto* view = new NotchViewModel(
                NotchViewModel::Deps{
                    notch, m_settings, m_services, m_events,
                    [this] { return m_notch ? m_notch->deviceNotch() : std::nullopt; },
                    [this](const QList<QUrl>& urls) { m_tray->add(urls); },
                    [this] {
                        return m_tray->draggingOut();
                    }},
                &notch);
            const QVariantMap extra{
                {QStringLiteral("view"), QVariant::fromValue<QObject*>(view)},
                {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&m_settings)},
                {QStringLiteral("music"), QVariant::fromValue<QObject*>(m_music.get())},
                {QStringLiteral("agents"), QVariant::fromValue<QObject*>(m_agents.get())},
                {QStringLiteral("tray"), QVariant::fromValue<QObject*>(m_tray.get())},
                {QStringLiteral("clipboard"),
                 QVariant::fromValue<QObject*>(&ClipboardStore::shared())},
                {QStringLiteral("preview"), QVariant::fromValue<QObject*>(m_preview.get())},
                {QStringLiteral("welcome"), QVariant::fromValue<QObject*>(m_welcome.get())},
                {QStringLiteral("battery"), QVariant::fromValue<QObject*>(BatteryCenter::shared())},
                {QStringLiteral("powerSource"), QVariant::fromValue<QObject*>(m_power.get())},
                {QStringLiteral("equalizer"), QVariant::fromValue<QObject*>(m_equalizer.get())},
                {QStringLiteral("weather"), QVariant::fromValue<QObject*>(m_weather.get())},
                {QStringLiteral("quickControls"),
                 QVariant::fromValue<QObject*>(SystemControlsCenter::shared())},
                {QStringLiteral("displayID"), notch.screenName()},
                {QStringLiteral("bluetooth"), QVariant::fromValue<QObject*>(m_bluetooth.get())},
                {QStringLiteral("systemMonitor"),
                 QVariant::fromValue<QObject*>(&SystemMonitorController::shared())},
                {QStringLiteral("scenes"), QVariant::fromValue<QObject*>(m_scenes.get())},
                // Null until the game starts (startGame); the closed island only hands it on.
                {QStringLiteral("pokemon"), QVariant::fromValue<QObject*>(m_game)},
                {QStringLiteral("pokemonNavigation"),
                 QVariant::fromValue<QObject*>(m_pokemonNavigation.get())},
                {QStringLiteral("translator"), QVariant::fromValue<QObject*>(m_translator.get())},
            };
            auto window = std::make_unique<NotchWindow>(notch, *m_engine, m_screens->space(),
                                                        kIslandView, extra);
            // A click into the island's editor or calculator gives it the keyboard; closing
            // the island gives it back.
            m_keyboard->watch(window->quickWindow());
            connect(view, &NotchViewModel::changed, window->quickWindow(),
                    [this, view, wasOpen = view->open()]() mutable {
                        const bool open = view->open();
                        if (wasOpen && !open)
                            m_keyboard->giveBack();
                        wasOpen = open;
                        m_heapRest->setBusy(view, open || view->peekShows());
                    });
            connect(view, &QObject::destroyed, this, [this, view] { m_heapRest->forget(view); });
            return window;
        },
        m_compositor.get(),
        m_tray.get(),
        m_uploader.get(),
        pasteboard,
        m_clipboardOwner.get(),
        m_folderWatcher.get(),
        [] { return Settings::systemScreenshotFolders(Paths::current()); },
        Paths::current().appSupportPath(QStringLiteral("Screenshots")),
        [this](std::chrono::milliseconds window) { return m_session->activeWithin(window); },
    };
    m_notch = std::make_unique<NotchController>(std::move(deps));
    // The settings window comes up where the open island was: the island closes rather than
    // stay open under it (a peek that comes meanwhile shows above it).
    connect(m_settingsWindow.get(), &SettingsWindowController::shown, m_notch.get(),
            [this] { m_notch->closeIslands(); });
    if (m_pointer) {
        connect(m_pointer.get(), &PointerMonitor::moved, m_notch.get(),
                [this] { m_notch->updateForMouse(); });
        connect(m_pointer.get(), &PointerMonitor::leftPressed, m_notch.get(),
                [this] { m_notch->handleClick(); });
        connect(m_pointer.get(), &PointerMonitor::leftDragged, m_notch.get(),
                [this] { m_notch->updateForDrag(); });
        connect(m_pointer.get(), &PointerMonitor::leftReleased, m_notch.get(), [this] {
            m_notch->endDrag();
            if (m_drag)
                m_drag->endDrag();
        });
    } else {
        qCWarning(lcShell, "⚠️ Island: no system-wide pointer events; the islands open only "
                           "when clicked");
    }
    if (m_power) {
        connect(m_power.get(), &PowerSource::changed, m_notch.get(),
                [this] { m_notch->checkCharge(); });
        // The islands look again when a battery is found or lost (the power service answers
        // after start-up).
        connect(m_power.get(), &PowerSource::changed, &m_events,
                [this, had = m_power->read().has_value()]() mutable {
                    const bool has = m_power->read().has_value();
                    if (has != had) {
                        had = has;
                        emit m_events.changed();
                    }
                });
    }
    // Track changes open the peek (the controller drops repeated keys).
    connect(m_music.get(), &MusicController::nowChanged, m_notch.get(),
            [this] { m_notch->noteTrack(m_music->now().trackKey(), m_music->now().title); });

    // Coding agents: their alerts peek and sound; their counts shape the closed island.
    m_agents->setOnAlert([this](const AgentSession& session, AgentState state) {
        auto text = [](const std::optional<std::string>& value) -> std::optional<QString> {
            if (!value)
                return std::nullopt;
            return QString::fromStdString(*value);
        };
        m_notch->handleAgentAlert(AgentAlert{text(session.title), text(session.message),
                                             text(projectNameOf(session.project))},
                                  state);
    });
    m_services.agentWaitingCount = [this] {
        return m_agents->waitingCount();
    };
    m_services.agentHasActive = [this] {
        return m_agents->hasActive();
    };

    // What the first frame does not draw starts once it is shown, in start-up's order.
    m_firstFrame->then([this] { startBehindFirstFrame(); });
    NotchWindow* firstWindow = nullptr;
    if (!m_notch->notches().empty())
        firstWindow = dynamic_cast<NotchWindow*>(m_notch->notches().front()->window());
    // Last of the gate's work, after what the work above set going.
    m_firstFrame->then([] { handBackHeap("start-up"); });
    // A hidden island (switched off) draws nothing to wait for.
    m_firstFrame->watch(firstWindow && firstWindow->isShown() ? firstWindow->quickWindow()
                                                              : nullptr);
    // How the island draws (renderer and render loop), for the log and the benchmarks whose
    // peers must draw the same way.
    if (firstWindow && firstWindow->isShown())
        whenFirstFrameDrawn(*firstWindow->quickWindow(), [](const RenderingInfo& info) {
            qCInfo(lcShell, "App: the island draws with %s", qPrintable(info.text()));
        });
    qCInfo(lcShell, "Nimbrel sẵn sàng trên %d màn hình.", int(m_notch->notches().size()));
}

void AppDelegate::startGame() {
    // The collection game: the store follows the game switch, and a gift file opened with
    // the application is handed to it.
    PokemonStore& game = PokemonStore::shared();
    m_game = &game;
    observe(&m_settings, &Settings::pokemonEnabled, &Settings::pokemonEnabledChanged, this,
            [&game](bool on) { game.setEnabled(on); });
    m_previewGift = [&game](const QString& path) {
        game.previewGiftFile(path);
    };
    // A gift file is sent from the file manager: "Show in folder" selects it there.
    game.setDesktopHooks({{}, {}, [](const QString& file) {
                              TrayActions::showInFolder(QUrl::fromLocalFile(file));
                          }});
    // The islands hand the store on to their open panes.
    for (const auto& notch : m_notch->notches())
        if (auto* window = dynamic_cast<NotchWindow*>(notch->window());
            window && window->rootItem())
            window->rootItem()->setProperty("pokemon", QVariant::fromValue<QObject*>(&game));
    // Wild Pokémon on the desktop while the user is at the computer.
    m_idle = createX11IdleTime();
    m_presence =
        createLogindSessionPresence(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    m_encounterWindow = std::make_unique<PokemonEncounterWindow>(*m_engine, game);
    m_pokemonDesktop = std::make_unique<PokemonDesktopController>(
        PokemonDesktopController::Deps{game, Clock::system(), Scheduler::main(),
                                       RandomSource::system(), m_idle.get(), *m_encounterWindow});
    connect(m_presence.get(), &SessionPresence::awayChanged, m_pokemonDesktop.get(),
            [this](bool away) { m_pokemonDesktop->setPaused(away); });
    // The encounter's windows follow screen changes by themselves (PokemonEncounterWindow).
    // Without a compositing manager the wild Pokémon's panel shows only the Pokémon's own
    // pixels (no monitor: one is assumed).
    if (m_compositor) {
        m_encounterWindow->setClipped(!m_compositor->compositing());
        connect(m_compositor.get(), &CompositorMonitor::compositingChanged, this,
                [this](bool compositing) { m_encounterWindow->setClipped(!compositing); });
    }
    // A wild Pokémon lands clear of every island's window, which holds the island closed and
    // open (every pane, the welcome too).
    m_pokemonDesktop->setKeepClear([this] {
        QList<QRectF> areas;
        if (!m_notch || !m_screens)
            return areas;
        for (const auto& notch : m_notch->notches())
            areas.append(m_screens->space().toDownward(notch->windowFrame()));
        return areas;
    });
    // A first catch of a variant peeks the islands.
    connect(&game, &PokemonStore::newCapture, m_notch.get(), [this](PokemonIdentity pokemon) {
        m_notch->pokemonCaptured({int(pokemon.speciesID), pokemon.shiny});
    });
    // A gift file opened before the game started is shown now.
    showPendingPokemonGift();
    m_pokemonDesktop->start();
    if (m_presence->away())
        m_pokemonDesktop->setPaused(true);
}

void AppDelegate::startBehindFirstFrame() {
    // The collection game's catalogues are decoded on a worker while the rest below starts;
    // the game picks them up. Decoded beside the islands' making, they held the first frame
    // back: the two shared the cores and the heap.
    bundledPokemonCatalogues::preload();
    // The quick controls follow the output volume, and the connected devices, the ticker
    // and the system monitor what their views need, from now on.
    SystemControlsCenter::connectSharedAudio();
    m_bluetooth->start();
    TickerController::shared().start();
    SystemMonitorController::shared().start();
    // The aquarium: loads its tank, pays for the time away and ticks from now on. It writes
    // the store it shares with the settings at most once a minute, and at quit.
    m_aquarium = std::make_unique<AquariumGame>(
        AquariumGame::Deps{m_defaults, Clock::system(), Scheduler::main(), RandomSource::system()});
    m_aquarium->start();
    // The collection game with the wild Pokémon on the desktop, and the clock over the locked
    // screens.
    startGame();
    startLockScreen();
    // Coding agents' events: the queue left while not running, then the live channel.
    m_agents->start();
    // The settings window was made with the islands, which open it.
    setupHotkeys();
    LoginItem::system(m_defaults).set(true);
    registerGiftFileType();
    m_scenes->removeStaleTemporaries();
    m_started = true;
    qCInfo(lcShell, "App: started what the first frame does not need");
    emit started();
}

void AppDelegate::registerWidgetPanes() {
    // Each pane is built anew whenever its kind is selected; what it edits lives here.
    m_agentPane = std::make_unique<AgentPaneModel>(AgentPaneModel::Deps{
        m_settings, m_sound.get(), AgentPaths::homeDir(), HookInstaller::currentExecutablePath()});
    m_widgetPanes->registerPane(
        WidgetKind::agentMonitor,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Agent/AgentMonitorWidgetSettings.qml")), [this] {
             return QVariantMap{
                 {QStringLiteral("model"), QVariant::fromValue<QObject*>(m_agentPane.get())}};
         }});
    m_chargePane = std::make_unique<ChargePaneModel>(
        m_settings, [this](const QString& name, const QString& path) {
            // As the charge peek plays it: the user's file when it plays, else the named one.
            if (!path.isEmpty() && m_soundFile->play(path))
                return;
            m_sound->play(name);
        });
    m_widgetPanes->registerPane(
        WidgetKind::charge,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/WidgetSettings/ChargeWidgetSettings.qml")),
         [this] {
             return QVariantMap{
                 {QStringLiteral("model"), QVariant::fromValue<QObject*>(m_chargePane.get())}};
         }});
    // The lock screen's pane reaches the controller only through the launchers.
    m_lockPane = std::make_unique<LockScreenPaneModel>(
        m_settings, m_scenes.get(),
        [this] {
            // The lock starts once the first frame is shown.
            if (m_systemLock)
                runQuickLock(m_settings, *m_systemLock);
        },
        [] { LockScreenLauncher::preview()(); });
    m_widgetPanes->registerPane(
        WidgetKind::lockScreen,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/LockScreen/LockScreenWidgetSettings.qml")),
         [this] {
             return QVariantMap{
                 {QStringLiteral("model"), QVariant::fromValue<QObject*>(m_lockPane.get())}};
         }});
    m_widgetPanes->registerPane(
        WidgetKind::music,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/WidgetSettings/MusicWidgetSettings.qml")), {}});
    m_widgetPanes->registerPane(
        WidgetKind::translate,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Tools/TranslateWidgetSettings.qml")), [this] {
             return QVariantMap{
                 {QStringLiteral("hotkeys"), QVariant::fromValue<QObject*>(m_hotkeys.get())}};
         }});
    m_widgetPanes->registerPane(
        WidgetKind::equalizer,
        {QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/Equalizer/EqualizerWidgetSettings.qml")), [this] {
             return QVariantMap{
                 {QStringLiteral("equalizer"), QVariant::fromValue<QObject*>(m_equalizer.get())}};
         }});
}

void AppDelegate::setupHotkeys() {
    using hotkeys::HotkeyId;
    m_hotkeyBackend = createX11HotkeyBackend();
    m_hotkeys = std::make_unique<HotkeyManager>(m_hotkeyBackend.get());
    m_selection = std::make_unique<SelectionAction>(QtPasteboard::system(), Scheduler::main());

    m_hotkeys->setAction(HotkeyId::toggleIsland,
                         [this] { m_settings.setManualOpen(!m_settings.manualOpen()); });
    m_hotkeys->setAction(HotkeyId::playPause, [this] { m_music->playPause(); });
    m_hotkeys->setAction(HotkeyId::nextTrack, [this] { m_music->nextTrack(); });
    m_hotkeys->setAction(HotkeyId::previousTrack, [this] { m_music->previousTrack(); });
    m_hotkeys->setAction(HotkeyId::lockIsland, [this] { m_notch->toggleLock(); });
    m_hotkeys->setAction(HotkeyId::translateSelection, [this] { m_selection->trigger(); });
    m_hotkeys->setAction(HotkeyId::lockTrigger,
                         [this] { runQuickLock(m_settings, *m_systemLock); });
    m_hotkeys->setAction(HotkeyId::focusMode, [this] { m_focusRoom->toggle(); });
    m_selectionTranslation = std::make_unique<SelectionTranslation>(
        m_settings, *m_translator, Scheduler::main(), [this] {
            for (const auto& notch : m_notch->notches())
                notch->setTab(SettingsValues::PanelTab::translate);
        });
    connect(m_selection.get(), &SelectionAction::textSelected, this,
            [this](const QString& text) { m_selectionTranslation->show(text); });

    applyTranslateHotkey();
    applyLockScreenHotkey();
    observe(&m_settings, &Settings::hotkeysEnabled, &Settings::hotkeysEnabledChanged, this,
            [this](bool on) {
                if (on)
                    m_hotkeys->install();
                else
                    m_hotkeys->uninstall();
            });
    // A recorder writes key code and modifiers one after the other: each is applied.
    connect(&m_settings, &Settings::translateKeyCodeChanged, this,
            &AppDelegate::applyTranslateHotkey);
    connect(&m_settings, &Settings::translateModifiersChanged, this,
            &AppDelegate::applyTranslateHotkey);
    connect(&m_settings, &Settings::lockScreenHotkeyKeyCodeChanged, this,
            &AppDelegate::applyLockScreenHotkey);
    connect(&m_settings, &Settings::lockScreenHotkeyModifiersChanged, this,
            &AppDelegate::applyLockScreenHotkey);
}

void AppDelegate::startLockScreen() {
    // The clock over the locked screens, its preview and the screensaver, following the
    // session's lock announcements from now on.
    // The displays' sleep from the X server's DPMS, which virtual and some remote displays
    // lack; then the clock simply does not follow display sleep.
    std::unique_ptr<DisplayPowerState> displays = createX11DisplayPowerState();
    qCInfo(lcShell, "LockScreen: display sleep %s",
           displays ? "followed through DPMS" : "not followed (the X server has no DPMS)");
    m_lockMonitor =
        createLinuxScreenLockMonitor(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                     std::move(displays), &Scheduler::main());
    m_systemLock =
        std::make_unique<SystemLock>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    m_lockHost = std::make_unique<QtLockWindowHost>(*m_engine, m_settings, m_scenes.get());
    m_lockScreen = std::make_unique<LockScreenController>(
        LockScreenController::Deps{m_settings, *m_lockHost, Clock::system(), Scheduler::main(),
                                   m_lockMonitor.get(), [this](const QString& slug) {
                                       m_scenes->ensureReady(slug);
                                   }});
    for (auto signal : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved})
        connect(qGuiApp, signal, m_lockScreen.get(), [this] { m_lockScreen->screensChanged(); });
    m_lockScreen->start();
}

void AppDelegate::applyTranslateHotkey() {
    const hotkeys::KeyCombination combination{
        m_settings.translateKeyCode(), hotkeys::maskedModifiers(m_settings.translateModifiers())};
    if (combination != m_hotkeys->translateCombination())
        m_hotkeys->setTranslateCombination(combination);
}

void AppDelegate::applyLockScreenHotkey() {
    const hotkeys::KeyCombination combination{
        m_settings.lockScreenHotkeyKeyCode(),
        hotkeys::maskedModifiers(m_settings.lockScreenHotkeyModifiers())};
    if (combination != m_hotkeys->lockCombination())
        m_hotkeys->setLockCombination(combination);
}

void AppDelegate::cleanWrittenFolders() {
    // Every folder the atomic writer makes a temporary in is listed from now on; those that
    // earlier runs listed lose what writes cut short by a crash or a kill left there.
    const QString list = Paths::current().writtenFoldersFile();
    if (!Paths::ensurePrivateDir(QFileInfo(list).path()))
        return;
    const QByteArray native = QFile::encodeName(list);
    std::vector<std::string> folders = atomic::recordWrittenFolders(native.toStdString());
    const std::time_t now = std::time_t(Clock::system().now().toSecsSinceEpoch());
    workPool().start([folders = std::move(folders), now] {
        int removed = 0;
        for (const std::string& folder : folders)
            removed += atomic::removeStaleTemporariesIn(folder, now);
        qCInfo(lcShell,
               "Storage: looked through %d written folder(s), removed %d stale "
               "temporary file(s)",
               int(folders.size()), removed);
    });
}

void AppDelegate::removeStaleTemporaries(const QString& eqFolder) {
    // Names that earlier versions' writers left, which the written folders' clean-up does
    // not take. The settings' own go when the defaults file is loaded.
    int removed = 0;
    if (!eqFolder.isEmpty())
        removed +=
            nimbrel::removeStaleTemporaries(eqFolder + QStringLiteral("/previous-output.json"),
                                            /*includeLegacy=*/true);
    removed += EventSender::removeStaleTemporaries(
        AgentPaths::queueDir(), double(Clock::system().now().toMSecsSinceEpoch()) / 1000.0);
    if (removed > 0)
        qCInfo(lcShell, "Storage: removed %d stale temporary file(s)", removed);
}

bool AppDelegate::agentsActive() const {
    return m_agents && m_agents->hasActive();
}

void AppDelegate::registerGiftFileType() {
    // Gift files open with this program from the file manager; an installation brings the
    // registration, a program run from its build folder adds it for the user.
    // Kept for the process: a database update may still run when the islands go.
    static QtProcessRunner* tools = new QtProcessRunner(1);
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    dataDirs.removeAll(dataHome);
    PokemonGiftRegistration({dataHome, dataDirs,
                             QString::fromStdString(HookInstaller::currentExecutablePath()), *tools,
                             [](const QString& name) {
                                 return QStandardPaths::findExecutable(name);
                             }})
        .registerWhereMissing();
}

bool AppDelegate::openFiles(const QStringList& paths) {
    if (!m_gifts.open(paths))
        return false;
    showPendingPokemonGift();
    return true;
}

void AppDelegate::showPendingPokemonGift() {
    m_gifts.showPending(m_notch.get(), m_previewGift);
}

void AppDelegate::applicationWillTerminate() {
    // The equaliser gives the default output back first, then the battery centre lets the
    // battery charge, the desktop encounters stop and the aquarium is saved as it stands;
    // the settings are saved last.
    if (m_equalizer)
        m_equalizer->stop();
    // A battery held from charging charges again once Nimbrel is gone.
    BatteryCenter::shared()->restoreOnQuit();
    if (m_pokemonDesktop)
        m_pokemonDesktop->stop();
    if (m_aquarium) {
        m_aquarium->stop();
        m_aquarium->save();
    }
    m_settings.saveNow();
}

} // namespace nimbrel
