#pragma once

#include <QString>
#include <QVariantMap>

namespace nimbrel {

class Settings;
class UserDefaults;

// Writes and reads the settings document: one map under "settings.v1" of a user-defaults
// store, one entry per stored setting, named like its property.
namespace SettingsStore {

inline const QString documentKey = QStringLiteral("settings.v1");

// The document of `settings`, every stored key, whatever its value.
QVariantMap document(const Settings& settings);
// Replaces the document in `defaults` as a whole.
void save(const Settings& settings, UserDefaults& defaults);

// Applies the document found in `defaults`, key by key. A missing document, or one that is
// not a map, changes nothing. Never fails and reports nothing: an entry that is absent or of
// the wrong kind leaves its setting as it is.
void load(Settings& settings, const UserDefaults& defaults);
// The same rules for a document already in hand.
void apply(Settings& settings, const QVariantMap& document);

// Every stored key, in the order the loader applies them.
QStringList storedKeys();

} // namespace SettingsStore
} // namespace nimbrel
