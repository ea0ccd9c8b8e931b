/*
 * Moves a model from one Settings object to another, dropping the old connections first so that
 * the previous object no longer triggers `changed`.
 */
#include "app/Settings/SettingsBound.h"

namespace nimbrel {

void SettingsBound::setSettings(Settings* settings) {
    if (settings == m_settings)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_settings = settings;
    if (settings) {
        for (const Signal signal : std::as_const(m_followed)) {
            m_connections.append(connect(settings, signal, this, [this] {
                if (updateFromSettings())
                    emit changed();
            }));
        }
    }
    emit settingsChanged();
    // Also runs for null, giving the model an update without settings.
    if (updateFromSettings())
        emit changed();
}

} // namespace nimbrel
