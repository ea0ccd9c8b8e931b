/*
 * Works out the stepper's state from the settings on each call, keeping no copy of the limit.
 * Without settings the stepper is disabled, its text is empty and a step does nothing.
 */
#include "app/FileTray/ClipboardPaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

bool ClipboardPaneModel::stepperEnabled() const {
    return settings() && settings()->clipboardEnabled();
}

QString ClipboardPaneModel::maxItemsText() const {
    return settings() ? QString::number(settings()->clipboardMaxItems()) : QString();
}

bool ClipboardPaneModel::canStepUp() const {
    return settings() && settings()->clipboardMaxItems() < maxItems;
}

bool ClipboardPaneModel::canStepDown() const {
    return settings() && settings()->clipboardMaxItems() > minItems;
}

QStringList ClipboardPaneModel::samples() {
    return {QStringLiteral("https://example.org/docs"),
            L(QStringLiteral("clipboard.sampleGreeting")), QStringLiteral("git commit -m \"fix\"")};
}

void ClipboardPaneModel::stepMaxItems(int direction) {
    if (!settings() || direction == 0)
        return;
    const qint64 current = settings()->clipboardMaxItems();
    // Only the sign of `direction` counts. A stored 195 stepped up gives 205, clamped to 200.
    const qint64 next =
        std::clamp<qint64>(current + (direction > 0 ? step : -step), minItems, maxItems);
    // At either end the clamped value equals the current one, so nothing is written.
    if (next != current)
        settings()->setClipboardMaxItems(next);
}

} // namespace nimbrel
