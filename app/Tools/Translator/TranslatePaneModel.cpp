/*
 * Backs the translator's settings pane with the auto-close stepper and the hot key's failure text.
 * Values are read from the bound settings at each call, and without settings the stepper is
 * disabled and shows the "off" text. Every property shares the one signal `changed()`, so a view
 * reads them all again after it.
 */
#include "app/Tools/Translator/TranslatePaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <algorithm>

namespace nimbrel {

TranslatePaneModel::TranslatePaneModel(QObject* parent)
    : SettingsBound({&Settings::translateAutoCloseSecondsChanged,
                     &Settings::translateKeyCodeChanged, &Settings::translateModifiersChanged,
                     &Settings::hotkeysEnabledChanged},
                    parent) {}

void TranslatePaneModel::setHotkeys(QObject* hotkeys) {
    if (hotkeys == m_hotkeys)
        return;
    // Without this the previous object would go on triggering `changed()`. An object lacking the
    // signal is still kept and asked for its failure text.
    disconnect(m_hotkeyConnection);
    m_hotkeys = hotkeys;
    // The manager lives in the shell, above this library: reached through its meta-object.
    if (hotkeys && hotkeys->metaObject()->indexOfSignal("stateChanged()") >= 0)
        m_hotkeyConnection = connect(hotkeys, SIGNAL(stateChanged()), this, SIGNAL(changed()));
    emit changed();
}

QString TranslatePaneModel::autoCloseText() const {
    const qint64 seconds = settings() ? settings()->translateAutoCloseSeconds() : 0;
    if (seconds == 0)
        return L(QStringLiteral("widgets.off"));
    return L(QStringLiteral("widgets.seconds"), {seconds});
}

bool TranslatePaneModel::canStepUp() const {
    return settings() && settings()->translateAutoCloseSeconds() < kMaxAutoClose;
}

bool TranslatePaneModel::canStepDown() const {
    return settings() && settings()->translateAutoCloseSeconds() > 0;
}

void TranslatePaneModel::stepAutoClose(int delta) {
    if (!settings())
        return;
    // Clamping lets a large step land on the limit: 58 + 5 gives 60, and 3 - 5 gives 0.
    const qint64 value =
        std::clamp<qint64>(settings()->translateAutoCloseSeconds() + delta, 0, kMaxAutoClose);
    settings()->setTranslateAutoCloseSeconds(value);
}

QString TranslatePaneModel::hotkeyFailure() const {
    QString text;
    // A call that returns a value can't be queued, so the object must live in this thread. With no
    // object, or one without the method, the text stays empty.
    if (m_hotkeys)
        QMetaObject::invokeMethod(m_hotkeys, "failureText", Q_RETURN_ARG(QString, text),
                                  Q_ARG(int, int(hotkeys::HotkeyId::translateSelection)));
    return text;
}

} // namespace nimbrel
