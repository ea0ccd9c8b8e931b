/*
 * Joins three settings into the test button's condition and raises a counter in Settings to ask
 * for a test popup. A new settings object, its switches and the interface language all end in the
 * one changed signal that the properties share.
 */
#include "app/Pokemon/Island/PokemonPaneModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

namespace nimbrel {

PokemonPaneModel::PokemonPaneModel(QObject* parent) : QObject(parent) {
    connect(LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            &PokemonPaneModel::changed);
}

Settings* PokemonPaneModel::settings() const {
    return m_settings.data();
}

void PokemonPaneModel::setSettings(Settings* typed) {
    if (typed == m_settings)
        return;
    // Without this the previous settings object would go on triggering changed.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = typed;
    if (m_settings) {
        for (auto signal : {&Settings::pokemonEnabledChanged,
                            &Settings::pokemonCatchPopupEnabledChanged, &Settings::enabledChanged})
            connect(m_settings, signal, this, &PokemonPaneModel::changed);
    }
    emit changed();
}

bool PokemonPaneModel::testEnabled() const {
    return m_settings && m_settings->pokemonEnabled() && m_settings->pokemonCatchPopupEnabled() &&
           m_settings->enabled();
}

QString PokemonPaneModel::widgetToggleLabel() const {
    return L(QStringLiteral("pokemonViews.widgetToggle"));
}

void PokemonPaneModel::test() {
    // Checked here as well, since QML can call test whatever the button's state.
    if (!testEnabled())
        return;
    // A counter gives a new value on each press, where a flag would need resetting.
    m_settings->setPokemonPopupTestPing(m_settings->pokemonPopupTestPing() + 1);
}

} // namespace nimbrel
