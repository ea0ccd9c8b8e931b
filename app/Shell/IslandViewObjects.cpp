/*
 * Turns the struct's fields into the name-to-value map that a QML root view takes as its initial
 * properties. Each object pointer is wrapped as a plain QObject pointer, which compiles only where
 * its class is fully defined, hence the long include list. The map holds addresses and owns
 * nothing, so the objects must outlive the view that gets them.
 */
#include "app/Shell/IslandViewObjects.h"

#include "app/Agent/AgentMonitor.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/FilePreviewWindow.h"
#include "app/FileTray/FileTray.h"
#include "app/Island/State/NotchViewModel.h"
#include "app/Island/Welcome/WelcomeCenter.h"
#include "app/Music/MusicController.h"
#include "app/Pokemon/Dex/PokemonDexNavigation.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "app/Scenes/SceneStore.h"
#include "app/Settings/Settings.h"
#include "app/SystemControls/BatteryCenter.h"
#include "app/SystemControls/Bluetooth/BluetoothController.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"
#include "app/SystemControls/QuickControls/SystemControlsCenter.h"
#include "app/Tools/Translator/TranslateController.h"
#include "app/Weather/WeatherController.h"
#include "platform/PowerSource/PowerSource.h"

namespace nimbrel {

namespace {

// The parameter type converts each derived pointer to QObject* first, so all variants carry the
// same type. A null pointer gives a variant that holds a null object, not an invalid variant.
QVariant object(QObject* o) {
    return QVariant::fromValue(o);
}

} // namespace

// Fields still null keep their entry, so their property is set to null rather than left out.
// displayID is the one plain value and goes in as a string.
QVariantMap IslandViewObjects::initialProperties() const {
    return {
        {QStringLiteral("view"), object(view)},
        {QStringLiteral("settings"), object(settings)},
        {QStringLiteral("music"), object(music)},
        {QStringLiteral("agents"), object(agents)},
        {QStringLiteral("tray"), object(tray)},
        {QStringLiteral("clipboard"), object(clipboard)},
        {QStringLiteral("preview"), object(preview)},
        {QStringLiteral("welcome"), object(welcome)},
        {QStringLiteral("battery"), object(battery)},
        {QStringLiteral("powerSource"), object(powerSource)},
        {QStringLiteral("equalizer"), object(equalizer)},
        {QStringLiteral("weather"), object(weather)},
        {QStringLiteral("quickControls"), object(quickControls)},
        {QStringLiteral("displayID"), displayID},
        {QStringLiteral("bluetooth"), object(bluetooth)},
        {QStringLiteral("systemMonitor"), object(systemMonitor)},
        {QStringLiteral("scenes"), object(scenes)},
        {QStringLiteral("pokemon"), object(pokemon)},
        {QStringLiteral("pokemonNavigation"), object(pokemonNavigation)},
        {QStringLiteral("translator"), object(translator)},
    };
}

} // namespace nimbrel
