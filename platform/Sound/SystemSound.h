#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace nimbrel {

// Plays the named system sounds ("Glass", "Funk", "Hero", …). Each name is one short sound
// bundled with the program; names() lists them for pickers and settings.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // Plays the sound once at `volume` (0 silent … 1 full; values outside are clamped).
    // Names are exact and case-sensitive. An unknown name plays nothing: a stored setting
    // naming a sound that no longer exists should leave the user in silence, not surprise
    // them with a different sound.
    virtual void play(const QString& name, double volume = 1.0) = 0;

    // Every sound name, in the order a picker lists them.
    static QStringList names();
    static bool isKnown(const QString& name);
    // "qrc:/nimbrel/sounds/<name>.wav", or an empty URL for an unknown name.
    static QUrl url(const QString& name);
    // The same resource as a file name for QFile (":/nimbrel/sounds/<name>.wav").
    static QString resourcePath(const QString& name);
};

} // namespace nimbrel
