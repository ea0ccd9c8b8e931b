#pragma once

#include "app/Agent/AgentFeature.h"
#include "app/Aquarium/AquariumFeature.h"
#include "app/Equalizer/EqualizerFeature.h"
#include "app/FeatureKit/FeatureServices.h"
#include "app/FeatureKit/ShellServices.h"
#include "app/FileTray/FileTrayFeature.h"
#include "app/Focus/FocusFeature.h"
#include "app/LockScreen/LockScreenFeature.h"
#include "app/Pokemon/PokemonFeature.h"
#include "app/Shell/GiftInbox.h"
#include "app/SystemControls/SystemControlsFeature.h"
#include "app/Tools/ToolsFeature.h"
#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QQmlComponent;
class QQmlEngine;

namespace nimbrel {

class AquariumGame;
class ClipboardOwner;
class BluetoothController;
class CompositorMonitor;
class DragPasteboard;
class FirstFrameGate;
class HeapRest;
class IslandWindow;
class ScreenNotch;
class FocusModeWindowController;
class SceneStore;
class FolderWatcher;
class WelcomeCenter;
class HotkeyBackend;
class HotkeyManager;
class HttpClient;
class SceneStore;
class LockScreenController;
class SystemLock;
class PokemonDesktopController;
class PokemonDexNavigation;
class PokemonEncounterWindow;
class MusicController;
class NotchController;
class PeekSounds;
class PointerMonitor;
class PowerSource;
class QtScreenSource;
class SelectionAction;
class SelectionTranslation;
class TranslateController;
class KeyboardHandback;
class SoundFile;
class Settings;
class SettingsWindowController;
class SessionActivity;
class SystemSound;
class UserDefaults;
class WidgetPaneRegistry;
class WaterSound;
class WeatherController;

// The application's one delegate: owns the long-lived controllers, starts the features in
// a fixed order (what the first island's first frame does not draw once that frame is
// shown), and stops what must be stopped at the end. Each feature is made and wired, from
// the shared services, by its own start function (start<Feature>, <Feature>Feature.h).
// Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(Settings& settings, UserDefaults& defaults, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Files handed to the application (a second start passes its arguments here). Answers
    // whether the request was accepted.
    bool openFiles(const QStringList& paths);
    // Whether some coding agent is working, waiting or done; false before start-up.
    bool agentsActive() const;
    void applicationWillTerminate();

    NotchController* notch() const { return m_notch.get(); }
    MusicController* music() const { return m_music.get(); }
    SettingsWindowController* settingsWindow() const { return m_settingsWindow.get(); }
    // Where features register their panes of the settings window's Widgets page.
    WidgetPaneRegistry* widgetPanes() const { return m_widgetPanes.get(); }
    WeatherController* weather() const { return m_weather.get(); }
    // The global hot keys; null until isStarted().
    HotkeyManager* hotkeys() const { return m_hotkeys.get(); }
    // What the selection hot key takes; a feature that acts on the text connects to it.
    SelectionAction* selectionAction() const { return m_selection.get(); }
    // The island's translator.
    TranslateController* translator() const {
        return m_tools ? m_tools->translator.get() : nullptr;
    }
    // The price ticker the islands' views show.
    TickerController* ticker() const { return m_tools ? m_tools->ticker.get() : nullptr; }
    // Gives the keyboard back to the window that had it when the island closes.
    KeyboardHandback* keyboardHandback() const { return m_keyboard.get(); }
    BluetoothController* bluetooth() const {
        return m_systemControls ? m_systemControls->bluetooth.get() : nullptr;
    }
    // The quick controls, the system monitor and the battery centre of the islands and the
    // settings window.
    SystemControlsCenter* quickControls() const {
        return m_systemControls ? m_systemControls->quickControls.get() : nullptr;
    }
    SystemMonitorController* systemMonitor() const {
        return m_systemControls ? m_systemControls->monitor.get() : nullptr;
    }
    BatteryCenter* battery() const {
        return m_systemControls ? m_systemControls->battery.get() : nullptr;
    }
    // The clipboard history the islands show.
    ClipboardStore* clipboard() const { return m_fileTray ? m_fileTray->clipboard.get() : nullptr; }
    SceneStore* scenes() const { return m_scenes.get(); }
    // The wild Pokémon on the desktop; null until isStarted().
    PokemonDesktopController* pokemonDesktop() const {
        return m_pokemon ? m_pokemon->desktop.get() : nullptr;
    }
    PokemonEncounterWindow* pokemonEncounterWindow() const {
        return m_pokemon ? m_pokemon->encounterWindow.get() : nullptr;
    }
    PokemonDexNavigation* pokemonNavigation() const {
        return m_pokemon ? m_pokemon->navigation.get() : nullptr;
    }
    // The full-screen clock (lock overlay, preview, screensaver) and the immediate lock; null
    // until isStarted().
    LockScreenController* lockScreen() const {
        return m_lockScreen ? m_lockScreen->controller.get() : nullptr;
    }
    SystemLock* systemLock() const {
        return m_lockScreen ? m_lockScreen->systemLock.get() : nullptr;
    }
    // The full-screen focus room; null before start-up.
    FocusModeWindowController* focusRoom() const { return m_focus ? m_focus->room.get() : nullptr; }
    // The focus room's scene library, made when the room first opens.
    SceneStore* focusScenes() const { return m_focus ? m_focus->scenes.get() : nullptr; }
    // The aquarium game; null before start-up.
    AquariumGame* aquarium() const { return m_aquarium ? m_aquarium->game.get() : nullptr; }
    // Opens once the first island has drawn; what that frame does not need starts then.
    FirstFrameGate* firstFrame() const { return m_firstFrame.get(); }
    // True once start-up is complete: what the first frame does not need (the hot keys, the
    // lock screen, the agent monitor's channel, the desktop encounters, the login item, …)
    // has started too. started() tells when.
    bool isStarted() const { return m_started; }
    HeapRest* heapRest() const { return m_heapRest.get(); }
    // The open island's pane and the tab it opens on (island::firstPaneFiles), compiled in
    // the background once the first frame is shown; empty before.
    const std::vector<std::unique_ptr<QQmlComponent>>& firstIslandPanes() const {
        return m_firstIslandPanes;
    }

signals:
    void started();

private:
    void startApp();
    void compileFirstIslandPanes();
    void startIslands();
    // One island's window and view, for the controller to make on each screen.
    std::unique_ptr<IslandWindow> makeIslandWindow(ScreenNotch& notch);
    void followForIslands();
    void watchFirstFrame();
    void startBehindFirstFrame();
    PokemonIslands pokemonIslands();
    void setupHotkeys();
    void applyTranslateHotkey();
    void applyLockScreenHotkey();
    void showPendingPokemonGift();
    void registerGiftFileType();
    void cleanWrittenFolders();
    void removeStaleTemporaries(const QString& eqFolder);

    Settings& m_settings;
    UserDefaults& m_defaults;
    ShellServices m_services;
    ShellEvents m_events;
    std::unique_ptr<WelcomeCenter> m_welcome;
    ScopedTask m_welcomeStart;
    GiftInbox m_gifts;
    std::unique_ptr<HttpClient> m_http;
    // Made before the features' start so that each can register its panes and play its
    // sounds; both do nothing until a pane is built or a sound played.
    std::unique_ptr<SystemSound> m_sound;
    std::unique_ptr<SoundFile> m_soundFile;
    std::unique_ptr<WidgetPaneRegistry> m_widgetPanes;
    // What every feature's start is made from; refers to the services above.
    std::unique_ptr<FeatureServices> m_features;
    std::unique_ptr<MusicController> m_music;
    std::unique_ptr<SystemControlsFeature> m_systemControls;
    std::unique_ptr<WeatherController> m_weather;
    std::unique_ptr<SceneStore> m_scenes;
    std::unique_ptr<AquariumFeature> m_aquarium;
    std::unique_ptr<EqualizerFeature> m_equalizer;
    std::unique_ptr<FileTrayFeature> m_fileTray;
    std::unique_ptr<FolderWatcher> m_folderWatcher;
    // Names the program behind a picture on the clipboard (none off X11).
    std::unique_ptr<ClipboardOwner> m_clipboardOwner;
    // Kept for the life of the process: the Pokédex's place goes after the islands' views
    // that read it (and after the engine below).
    std::unique_ptr<PokemonFeature> m_pokemon;
    std::unique_ptr<QQmlEngine> m_engine;
    // The settings window's views come from the engine above, so they go before it.
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<FocusFeature> m_focus;
    std::unique_ptr<QtScreenSource> m_screens;
    std::unique_ptr<PeekSounds> m_peekSounds;
    std::unique_ptr<WaterSound> m_waterSound;
    std::unique_ptr<SessionActivity> m_session;
    std::unique_ptr<PowerSource> m_power;
    std::unique_ptr<PointerMonitor> m_pointer;
    std::unique_ptr<DragPasteboard> m_drag;
    std::unique_ptr<CompositorMonitor> m_compositor;
    // Before the islands, which tell it of their views until they are gone.
    std::unique_ptr<HeapRest> m_heapRest;
    std::unique_ptr<NotchController> m_notch;
    std::unique_ptr<AgentFeature> m_agent;
    std::unique_ptr<HotkeyBackend> m_hotkeyBackend;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    std::unique_ptr<SelectionAction> m_selection;
    std::unique_ptr<ToolsFeature> m_tools;
    std::unique_ptr<KeyboardHandback> m_keyboard;
    std::unique_ptr<SelectionTranslation> m_selectionTranslation;
    // The lock-screen clock; its windows come from the engine above.
    std::unique_ptr<LockScreenFeature> m_lockScreen;
    // Compiled from the engine above, so it goes before it.
    std::vector<std::unique_ptr<QQmlComponent>> m_firstIslandPanes;
    bool m_started = false;
    // Last, so it goes first: its waiting work refers to everything above.
    std::unique_ptr<FirstFrameGate> m_firstFrame;
};

} // namespace nimbrel
