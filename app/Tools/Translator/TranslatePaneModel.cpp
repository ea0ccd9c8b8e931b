#include "app/Tools/Translator/TranslatePaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <algorithm>

namespace nimbrel {

QObject* TranslatePaneModel::settingsObject() const {
    return m_settings.data();
}

void TranslatePaneModel::setSettingsObject(QObject* settingsObject) {
    auto* settings = qobject_cast<Settings*>(settingsObject);
    if (settings == m_settings)
        return;
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_settings = settings;
    if (settings) {
        for (auto signal :
             {&Settings::translateAutoCloseSecondsChanged, &Settings::translateKeyCodeChanged,
              &Settings::translateModifiersChanged, &Settings::hotkeysEnabledChanged})
            m_connections.append(connect(settings, signal, this, &TranslatePaneModel::changed));
    }
    emit changed();
}

void TranslatePaneModel::setHotkeys(QObject* hotkeys) {
    if (hotkeys == m_hotkeys)
        return;
    disconnect(m_hotkeyConnection);
    m_hotkeys = hotkeys;
    // The manager lives in the shell, above this library: reached through its meta-object.
    if (hotkeys && hotkeys->metaObject()->indexOfSignal("stateChanged()") >= 0)
        m_hotkeyConnection = connect(hotkeys, SIGNAL(stateChanged()), this, SIGNAL(changed()));
    emit changed();
}

QString TranslatePaneModel::autoCloseText() const {
    const qint64 seconds = m_settings ? m_settings->translateAutoCloseSeconds() : 0;
    if (seconds == 0)
        return L(QStringLiteral("widgets.off"));
    return L(QStringLiteral("widgets.seconds"), {seconds});
}

bool TranslatePaneModel::canStepUp() const {
    return m_settings && m_settings->translateAutoCloseSeconds() < kMaxAutoClose;
}

bool TranslatePaneModel::canStepDown() const {
    return m_settings && m_settings->translateAutoCloseSeconds() > 0;
}

void TranslatePaneModel::stepAutoClose(int delta) {
    if (!m_settings)
        return;
    const qint64 value =
        std::clamp<qint64>(m_settings->translateAutoCloseSeconds() + delta, 0, kMaxAutoClose);
    m_settings->setTranslateAutoCloseSeconds(value);
}

QString TranslatePaneModel::hotkeyFailure() const {
    QString text;
    if (m_hotkeys)
        QMetaObject::invokeMethod(m_hotkeys, "failureText", Q_RETURN_ARG(QString, text),
                                  Q_ARG(int, int(hotkeys::HotkeyId::translateSelection)));
    return text;
}

} // namespace nimbrel
