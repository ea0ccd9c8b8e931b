#include "app/Shell/AppDelegate.h"

#include "app/Agent/AgentMonitor.h"
#include "app/Agent/EventSender.h"
#include "app/Agent/HookInstaller.h"
#include "app/Agent/Views/AgentPanel.h"
#include "app/Aquarium/AquariumGame.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/FeatureKit/SoundFile.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"
#include "app/FileTray/FileTray.h"
#include "app/FileTray/ImageUploader.h"
#include "app/Focus/FocusModeWindowController.h"
#include "app/Island/PaneFiles.h"
#include "app/Island/State/NotchViewModel.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/LockScreen/QuickLock.h"
#include "app/LockScreen/SystemLock.h"
#include "app/Media/MediaStandIns.h"
#include "app/Mirror/MirrorFeature.h"
#include "app/Music/MusicController.h"
#include "app/Music/MusicFeature.h"
#include "app/Pets/PetsFeature.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Encounters/PokemonDesktopController.h"
#include "app/Pokemon/Encounters/PokemonEncounterWindow.h"
#include "app/Pokemon/Gifts/PokemonGiftRegistration.h"
#include "app/Pokemon/Store/PokemonCatalogues.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Scenes/SceneStore.h"
#include "app/Scenes/ScenesFeature.h"
#include "app/Settings/Observe.h"
#include "app/Settings/Settings.h"
#include "app/SettingsWindow/SettingsWindowController.h"
#include "app/SettingsWindow/SettingsWindowFeature.h"
#include "app/Shell/FirstFrame.h"
#include "app/Shell/HeapTrim.h"
#include "app/Shell/HotkeyManager.h"
#include "app/Shell/IslandViewObjects.h"
#include "app/Shell/NotchController.h"
#include "app/Shell/NotchWindow.h"
#include "app/Shell/PeekSounds.h"
#include "app/Shell/SelectionAction.h"
#include "app/Shell/ShellLog.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/Tools/Ticker/TickerController.h"
#include "app/Tools/ToolsFeature.h"
#include "app/Tools/Translator/SelectionTranslation.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/Water/WaterFeature.h"
#include "app/Water/WaterSound.h"
#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherFeature.h"
#include "app/WidgetSettings/WidgetPaneRegistry.h"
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

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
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
    // The order of start-up is fixed: each feature starts at its place here, from the shared
    // services; what waits for the first frame follows in startBehindFirstFrame, and what
    // must be stopped and given back, in their order, below it. The welcome shows shortly
    // after start-up when it is due.
    m_welcomeStart = ScopedTask(Scheduler::main(),
                                Scheduler::main().after(std::chrono::milliseconds(1200),
                                                        [this] { m_welcome->startIfNeeded(); }));

    // Work the first frame does not need waits until it is shown.
    m_firstFrame = std::make_unique<FirstFrameGate>(Scheduler::main(), kFirstFrameFallback);
    m_heapRest =
        std::make_unique<HeapRest>(Scheduler::main(), [] { handBackHeap("the islands rested"); });

    // The services the features share.
    m_http = std::make_unique<HttpClient>();
    m_sound = std::make_unique<LazySystemSound>();
    m_soundFile = std::make_unique<SoundFile>();
    // The settings window's Widgets page, built on the window's first opening: each feature
    // registers its panes of it as it starts.
    m_widgetPanes = std::make_unique<WidgetPaneRegistry>();
    m_features = std::make_unique<FeatureServices>(
        FeatureServices{m_settings, m_defaults, Scheduler::main(), Clock::system(),
                        RandomSource::system(), *m_http, *m_sound, *m_soundFile, *m_widgetPanes,
                        m_services, m_events, *this, [this](std::function<void()> work) {
                            m_firstFrame->then(std::move(work));
                        }});
    const FeatureServices& features = *m_features;

    // What the islands show.
    m_tools = startTools(features, [this]() -> QObject* { return m_hotkeys.get(); });
    m_music = startMusic(features);
    m_systemControls = startSystemControls(features);
    m_weather = startWeather(features);
    m_scenes = startScenes(features);
    // The window that had the keyboard before a click into the island gets it back when the
    // island closes (through the window manager).
    m_keyboard = std::make_unique<KeyboardHandback>(createX11ActiveWindowBackend());
    m_pokemon = startPokemon(features);
    // The equaliser's output left behind by a crash and the agents' queue are read below.
    const QString eqFolder = Paths::current().appSupportPath(QStringLiteral("Equalizer"));
    removeStaleTemporaries(eqFolder);
    m_equalizer = startEqualizer(features, eqFolder);
    m_agent = startAgent(features);

    // The islands.
    m_folderWatcher = std::make_unique<InotifyFolderWatcher>();
    m_clipboardOwner = createX11ClipboardOwner();
    m_engine = std::make_unique<QQmlEngine>();
    registerQmlModules(*m_engine);
    m_tools->showIn(*m_engine);
    compileFirstIslandPanes();
    m_fileTray = startFileTray(features, *m_engine);
    startMirror(features);
    m_focus = startFocus(features, *m_engine, *m_music);
    startPets(features);
    m_aquarium = startAquarium(features);
    m_settingsWindow =
        startSettingsWindow(features, *m_engine, m_scenes.get(), m_systemControls->battery.get());
    m_screens = std::make_unique<QtScreenSource>();
    m_peekSounds = std::make_unique<PeekSounds>(
        *m_sound, [this](const QString& path) { return m_soundFile->play(path); });
    m_waterSound = startWater(features);
    m_session = createLinuxSessionActivity();
    m_power = createSystemPowerSource();
    // A machine without a battery leaves the battery slot of the closed island out.
    m_services.hasBattery = [this] {
        return m_power && m_power->read().has_value();
    };
    m_pointer = createX11PointerMonitor();
    m_drag = createX11DragPasteboard();
    m_compositor = createX11CompositorMonitor();
    m_lockScreen = startLockScreen(features, m_scenes.get());
    startIslands();

    // What the first frame does not draw starts once it is shown, in start-up's order.
    watchFirstFrame();
    qCInfo(lcShell, "Nimbrel sẵn sàng trên %d màn hình.", int(m_notch->notches().size()));
}

void AppDelegate::startBehindFirstFrame() {
    // The collection game's catalogues are decoded on a worker while the rest below starts;
    // the game picks them up. Decoded beside the islands' making, they held the first frame
    // back: the two shared the cores and the heap.
    bundledPokemonCatalogues::preload();
    // The quick controls follow the output volume, and the connected devices, the ticker
    // and the system monitor what their views need, from now on.
    m_systemControls->startBehindFirstFrame();
    m_tools->ticker->start();
    // The aquarium: loads its tank, pays for the time away and ticks from now on.
    m_aquarium->startBehindFirstFrame(*m_features);
    // The collection game with the wild Pokémon on the desktop, and the clock over the locked
    // screens.
    m_pokemon->startBehindFirstFrame(*m_features, pokemonIslands());
    m_lockScreen->startBehindFirstFrame(*m_features, *m_engine, m_scenes.get());
    // Coding agents' events: the queue left while not running, then the live channel.
    m_agent->monitor->start();
    // The settings window was made with the islands, which open it.
    setupHotkeys();
    LoginItem::system(m_defaults).set(true);
    registerGiftFileType();
    m_scenes->removeStaleTemporaries();
    m_started = true;
    qCInfo(lcShell, "App: started what the first frame does not need");
    emit started();
}

void AppDelegate::applicationWillTerminate() {
    // The equaliser gives the default output back first, then the battery centre lets the
    // battery charge, the desktop encounters stop and the aquarium is saved as it stands;
    // the settings are saved last.
    if (m_equalizer)
        m_equalizer->controller->stop();
    // A battery held from charging charges again once Nimbrel is gone.
    if (m_systemControls)
        m_systemControls->battery->restoreOnQuit();
    if (m_pokemon && m_pokemon->desktop)
        m_pokemon->desktop->stop();
    if (m_aquarium && m_aquarium->game) {
        m_aquarium->game->stop();
        m_aquarium->game->save();
    }
    m_settings.saveNow();
}

AppDelegate::~AppDelegate() {
    atomic::stopRecordingWrittenFolders();
    // Windows go before the engine that created their views, and the islands before the
    // controllers they read.
    m_lockScreen.reset();
    if (m_pokemon) {
        m_pokemon->desktop.reset();
        m_pokemon->encounterWindow.reset();
    }
    m_settingsWindow.reset();
    m_focus.reset();
    m_hotkeys.reset();
    m_hotkeyBackend.reset();
    m_selectionTranslation.reset();
    m_selection.reset();
    m_notch.reset();
    m_fileTray.reset();
    m_agent.reset();
    m_weather.reset();
    m_systemControls.reset();
    m_scenes.reset();
    m_music.reset();
    m_tools.reset();
    m_equalizer.reset();
}

void AppDelegate::compileFirstIslandPanes() {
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
}

void AppDelegate::startIslands() {
    Pasteboard* pasteboard = QtPasteboard::system();
    auto pointerUpward = [this] {
        const QPointF p = m_pointer ? m_pointer->location() : QPointF(QCursor::pos());
        return m_screens->space().toUpward(p);
    };
    NotchController::Deps deps{
        .settings = m_settings,
        .services = m_services,
        .clock = Clock::system(),
        .scheduler = Scheduler::main(),
        .screens = *m_screens,
        .sounds = *m_peekSounds,
        .pointer = pointerUpward,
        .dragFileUrls = [this] { return m_drag ? m_drag->fileUrls() : QList<QUrl>(); },
        .readBattery = [this]() -> std::optional<BatterySample> {
            const auto reading = m_power ? m_power->read() : std::nullopt;
            if (!reading)
                return std::nullopt;
            return BatterySample{reading->percent, reading->plugged};
        },
        .makeWindow = [this](ScreenNotch& notch) { return makeIslandWindow(notch); },
        .compositor = m_compositor.get(),
        .tray = m_fileTray->tray.get(),
        .uploader = m_fileTray->uploader.get(),
        .pasteboard = pasteboard,
        .clipboardOwner = m_clipboardOwner.get(),
        .folderWatcher = m_folderWatcher.get(),
        .systemScreenshotFolders =
            [] { return Settings::systemScreenshotFolders(Paths::current()); },
        .screenshotStore = Paths::current().appSupportPath(QStringLiteral("Screenshots")),
        .userActiveWithin =
            [this](std::chrono::milliseconds window) { return m_session->activeWithin(window); },
    };
    m_notch = std::make_unique<NotchController>(std::move(deps));
    followForIslands();
}

std::unique_ptr<IslandWindow> AppDelegate::makeIslandWindow(ScreenNotch& notch) {
    // The island's view model lives and dies with its island.
    auto* view = new NotchViewModel(
        NotchViewModel::Deps{notch, m_settings, m_services, m_events,
                             [this] { return m_notch ? m_notch->deviceNotch() : std::nullopt; },
                             [this](const QList<QUrl>& urls) { m_fileTray->tray->add(urls); },
                             [this] {
                                 return m_fileTray->tray->draggingOut();
                             }},
        &notch);
    const IslandViewObjects objects{
        .view = view,
        .settings = &m_settings,
        .music = m_music.get(),
        .agents = m_agent->monitor.get(),
        .tray = m_fileTray->tray.get(),
        .clipboard = m_fileTray->clipboard.get(),
        .preview = m_fileTray->preview.get(),
        .welcome = m_welcome.get(),
        .battery = m_systemControls->battery.get(),
        .powerSource = m_power.get(),
        .equalizer = m_equalizer->controller.get(),
        .weather = m_weather.get(),
        .quickControls = m_systemControls->quickControls.get(),
        .displayID = notch.screenName(),
        .bluetooth = m_systemControls->bluetooth.get(),
        .systemMonitor = m_systemControls->monitor.get(),
        .scenes = m_scenes.get(),
        .pokemon = m_pokemon->store,
        .pokemonNavigation = m_pokemon->navigation.get(),
        .translator = translator(),
    };
    auto window = std::make_unique<NotchWindow>(notch, *m_engine, m_screens->space(), kIslandView,
                                                objects.initialProperties());
    // A click into the island's editor or calculator gives it the keyboard; closing
    // the island gives it back. A click on anything else gives it back at once.
    m_keyboard->watch(window->quickWindow(), [view = QPointer<NotchViewModel>(view),
                                              quick = window->quickWindow()] {
        const QQuickItem* focus = quick->activeFocusItem();
        return (view && view->paneTypes()) ||
               (focus && focus->flags().testFlag(QQuickItem::ItemAcceptsInputMethod));
    });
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
}

// What the islands follow of the pointer, the power source, the settings window, the welcome,
// the music and the coding agents.
void AppDelegate::followForIslands() {
    // The settings window comes up where the open island was: the island closes rather than
    // stay open under it (a peek that comes meanwhile shows above it).
    connect(m_settingsWindow.get(), &SettingsWindowController::shown, m_notch.get(),
            [this] { m_notch->closeIslands(); });
    connect(m_welcome.get(), &WelcomeCenter::activeChanged, m_notch.get(),
            [this] { m_notch->welcomeChanged(); });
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

    // Coding agents: their alerts peek and sound (their counts are the agent feature's own
    // answers, startAgent()).
    m_agent->monitor->setOnAlert([this](const AgentSession& session, AgentState state) {
        auto text = [](const std::optional<std::string>& value) -> std::optional<QString> {
            if (!value)
                return std::nullopt;
            return QString::fromStdString(*value);
        };
        // The message in the interface language, as the agent rows show it.
        std::optional<QString> message = text(session.message);
        if (message)
            message = AgentPanel::messageText(*message);
        m_notch->handleAgentAlert(AgentAlert{text(session.title), std::move(message),
                                             text(projectNameOf(session.project))},
                                  state);
    });
}

void AppDelegate::watchFirstFrame() {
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
}

PokemonIslands AppDelegate::pokemonIslands() {
    return PokemonIslands{
        *m_engine,
        m_compositor.get(),
        *m_notch,
        [this](QObject* store) {
            for (const auto& notch : m_notch->notches())
                if (auto* window = dynamic_cast<NotchWindow*>(notch->window());
                    window && window->rootItem())
                    window->rootItem()->setProperty("pokemon", QVariant::fromValue(store));
        },
        [this] {
            QList<QRectF> areas;
            if (!m_notch || !m_screens)
                return areas;
            for (const auto& notch : m_notch->notches())
                areas.append(m_screens->space().toDownward(notch->windowFrame()));
            return areas;
        },
        [this](PokemonIdentity pokemon) {
            m_notch->pokemonCaptured({int(pokemon.speciesID), pokemon.shiny});
        },
        [this] { showPendingPokemonGift(); },
    };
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
                         [this] { runQuickLock(m_settings, *m_lockScreen->systemLock); });
    m_hotkeys->setAction(HotkeyId::focusMode, [this] { m_focus->room->toggle(); });
    m_selectionTranslation = std::make_unique<SelectionTranslation>(
        m_settings, *m_tools->translator, Scheduler::main(), [this] {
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
    return m_agent && m_agent->monitor->hasActive();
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
    m_gifts.showPending(m_notch.get(), m_pokemon ? m_pokemon->previewGift : nullptr);
}

} // namespace nimbrel
