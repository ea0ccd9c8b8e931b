#pragma once

#include "app/WidgetSettings/WidgetKind.h"

#include <QVariantMap>

#include <functional>

class QObject;

namespace nimbrel {

class Clock;
class HttpClient;
class RandomSource;
class Scheduler;
class Settings;
class ShellEvents;
class SoundFile;
struct ShellServices;
class SystemSound;
class UserDefaults;
class WidgetPaneRegistry;

// What a feature's start is made from: the services the application's features share, made
// by the application's delegate before the first feature starts. Each feature folder offers
// one start function (start<Feature> in <Feature>Feature.h) that takes what it needs from
// here, makes and wires the feature's objects and registers its panes of the settings
// window's Widgets page; it hands back what the delegate holds (the feature's one object, a
// small struct where it has several, nothing where the shared instances hold it all). What
// only some features need (the islands' QML engine, another feature's controller) is handed
// to those start functions beside it. Main thread only.
struct FeatureServices {
    Settings& settings;
    UserDefaults& defaults;
    Scheduler& scheduler;
    Clock& clock;
    RandomSource& random;
    HttpClient& http;
    // Reaches the sound server on the first sound played.
    SystemSound& sound;
    // Plays a user's own sound file (the custom charge sound); opens the media library on the
    // first file played.
    SoundFile& soundFile;
    // Where features register their panes of the settings window's Widgets page.
    WidgetPaneRegistry& widgetPanes;
    // The island's answers about neighbours the shell does not own: a feature sets the ones it
    // answers, and announces a change of them through islandChanged.
    ShellServices& island;
    ShellEvents& islandChanged;
    // The context of a feature's connections to the settings and to shared stores: they end
    // with it (the application's delegate).
    QObject& owner;
    // Runs `work` once the first island has drawn its first frame, in the order handed over.
    std::function<void(std::function<void()> work)> afterFirstFrame;

    // Registers the pane of `kind`: `file`, a QML file of our modules (under
    // qrc:/qt/qml/Nimbrel/), built with the live settings and what `properties` returns then
    // (none when empty).
    void registerPane(WidgetKind kind, const char* file,
                      std::function<QVariantMap()> properties = {}) const;
    // The same for a pane that edits one object, handed to it as `name`; the object lives as
    // long as the registration.
    void registerPane(WidgetKind kind, const char* file, const char* name, QObject* object) const;
};

} // namespace nimbrel
