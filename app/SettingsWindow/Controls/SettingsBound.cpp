/*
 * Switches a view model to another Settings object, dropping the old connection first;
 * settingsUpdated() runs before changed is emitted, so derived values are fresh when views read
 * them.
 */
#include "app/SettingsWindow/Controls/SettingsBound.h"

namespace nimbrel {

void SettingsBound::setSettingsObject(QObject* object) {
    auto* settings = qobject_cast<Settings*>(object);
    if (settings == m_settings)
        return;
    disconnect(m_connection);
    m_settings = settings;
    if (settings) {
        m_connection = connect(settings, &Settings::changed, this, [this] {
            settingsUpdated();
            emit changed();
        });
    }
    emit settingsChanged();
    settingsUpdated();
    emit changed();
}

} // namespace nimbrel
