#pragma once

#include <QString>
#include <QVariantMap>

namespace nimbrel {

class AgentMonitor;
class BatteryCenter;
class BluetoothController;
class ClipboardStore;
class EqualizerController;
class FilePreviewWindow;
class FileTray;
class SceneStore;
class MusicController;
class NotchViewModel;
class PokemonDexNavigation;
class PokemonStore;
class PowerSource;
class Settings;
class SystemControlsCenter;
class SystemMonitorController;
class TranslateController;
class WeatherController;
class WelcomeCenter;

// What one island's root view (NotchView.qml) is handed besides its island, field by field
// under the names of the view's properties. The shell fills it with designated
// initialisers; initialProperties() is the one place it becomes the view's initial
// properties, so a field added here reaches the view under its own name.
struct IslandViewObjects {
    NotchViewModel* view = nullptr;
    Settings* settings = nullptr;
    MusicController* music = nullptr;
    AgentMonitor* agents = nullptr;
    FileTray* tray = nullptr;
    ClipboardStore* clipboard = nullptr;
    FilePreviewWindow* preview = nullptr;
    WelcomeCenter* welcome = nullptr;
    BatteryCenter* battery = nullptr;
    PowerSource* powerSource = nullptr;
    EqualizerController* equalizer = nullptr;
    WeatherController* weather = nullptr;
    SystemControlsCenter* quickControls = nullptr;
    // The island's screen.
    QString displayID{};
    BluetoothController* bluetooth = nullptr;
    SystemMonitorController* systemMonitor = nullptr;
    SceneStore* scenes = nullptr;
    // Null until the game starts (behind the first frame); the closed island only hands it
    // on.
    PokemonStore* pokemon = nullptr;
    PokemonDexNavigation* pokemonNavigation = nullptr;
    TranslateController* translator = nullptr;

    QVariantMap initialProperties() const;
};

} // namespace nimbrel
