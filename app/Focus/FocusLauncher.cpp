/*
 * Shares one opener function between C++ and QML through a single object. Whoever owns the room
 * installs the opener, open calls it, and availability follows from whether one is set.
 */
#include "app/Focus/FocusLauncher.h"

#include "app/Localization/L10n.h"
#include "app/SettingsWindow/Controls/HotkeyLabels.h"
#include "platform/Hotkeys/GlobalHotkeys.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace nimbrel {

FocusLauncher& FocusLauncher::shared() {
    // The application object becomes the parent, so it must exist before the first call.
    static FocusLauncher* launcher = new FocusLauncher(qApp);
    return *launcher;
}

FocusLauncher* FocusLauncher::create(QQmlEngine*, QJSEngine*) {
    FocusLauncher* launcher = &shared();
    // Without this the QML engine would own the shared object and delete it with itself.
    QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

void FocusLauncher::setOpener(std::function<void()> opener) {
    const bool was = available();
    m_opener = std::move(opener);
    // Swapping one opener for another leaves availability as it was and emits nothing.
    if (was != available())
        emit availableChanged();
}

void FocusLauncher::open() {
    if (m_opener)
        m_opener();
}

QString FocusLauncher::hotkeyHint(int) {
    QString hint = L(QStringLiteral("widgets.focus.hotkeyHint"));
    for (const hotkeys::HotkeyDefinition& definition : hotkeys::globalHotkeys()) {
        // The hint names the default keys; a translation without these key symbols stays
        // unchanged.
        if (definition.id == hotkeys::HotkeyId::focusMode)
            hint.replace(QStringLiteral("⌥⌘F"), HotkeyLabels::linuxLabel(definition.defaults));
    }
    return hint;
}

} // namespace nimbrel
