/*
 * Turns the shared settings into what the pet pane shows, and opens or closes the island preview
 * through the same Settings object. The getters keep no copy: they read the settings on each call
 * and have fallbacks while none is set. A walk change reaches pulsePreview() through a connection
 * that followSettings() renews, and leave() drops the pending closings before it closes the
 * preview.
 */
#include "app/Pets/Views/PetPaneModel.h"

#include "app/Localization/NumberText.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

PetPaneModel::PetPaneModel(QObject* parent) : PetPaneModel(nullptr, Scheduler::main(), parent) {}

PetPaneModel::PetPaneModel(Settings* settings, Scheduler& scheduler, QObject* parent)
    : SettingsBound({&Settings::petEnabledChanged, &Settings::petOnSmallChanged,
                     &Settings::petWalkChanged, &Settings::petScaleChanged,
                     &Settings::petSpeedChanged, &Settings::petPosXChanged,
                     &Settings::compactIslandEnabledChanged},
                    parent),
      m_scheduler(scheduler) {
    // Connected before setSettings(), so a settingsChanged raised by that call already reaches
    // followSettings().
    connect(this, &SettingsBound::settingsChanged, this, &PetPaneModel::followSettings);
    setSettings(settings);
}

PetPaneModel::~PetPaneModel() {
    leave();
}

void PetPaneModel::followSettings() {
    // Without this a replaced Settings object would still trigger pulses, and a repeat call would
    // connect twice.
    disconnect(m_walkConnection);
    // A change of the walk switch shows itself on the island; the first look does not.
    if (auto* s = settings())
        m_walkConnection = connect(s, &Settings::petWalkChanged, this, &PetPaneModel::pulsePreview);
}

bool PetPaneModel::petControlsEnabled() const {
    return settings() && settings()->petEnabled();
}

bool PetPaneModel::onSmallEnabled() const {
    return petControlsEnabled() && settings()->compactIslandEnabled();
}

bool PetPaneModel::speedEnabled() const {
    return petControlsEnabled() && settings()->petWalk();
}

bool PetPaneModel::positionEnabled() const {
    return petControlsEnabled() && !settings()->petWalk();
}

bool PetPaneModel::showsCompactHint() const {
    return settings() && settings()->petEnabled() && settings()->petOnSmall() &&
           !settings()->compactIslandEnabled();
}

QString PetPaneModel::sizeText() const {
    return NumberText::percent((settings() ? settings()->petScale() : 1.0) * 100, 0);
}

QString PetPaneModel::speedText() const {
    return NumberText::fixed(settings() ? settings()->petSpeed() : 1.0, 1) + u'x';
}

QString PetPaneModel::positionText() const {
    return NumberText::percent((settings() ? settings()->petPosX() : 0.5) * 100, 0);
}

double PetPaneModel::previewPetHeight() const {
    // A scale of 1.5 gives 90; from about 1.83 upward the cap holds, so 2 gives 110 rather than
    // 120.
    return std::min((settings() ? settings()->petScale() : 1.0) * 60, 110.0);
}

void PetPaneModel::previewWhileEditing(bool editing) {
    if (settings())
        settings()->setForcePreviewOpen(editing);
}

void PetPaneModel::pulsePreview() {
    if (!settings() || !settings()->petEnabled())
        return;
    settings()->setForcePreviewOpen(true);
    // Earlier closings stay scheduled: two flips within the pulse close at the first's end.
    std::erase_if(m_pulses, [](const ScopedTask& t) { return !t.isPending(); });
    // The closing runs later, so it holds the opened object weakly: it does nothing if that one is
    // gone, and does not touch another set since.
    QPointer<Settings> held = settings();
    m_pulses.emplace_back(m_scheduler, m_scheduler.after(kPulse, [held] {
        if (held)
            held->setForcePreviewOpen(false);
    }));
}

void PetPaneModel::leave() {
    m_pulses.clear();
    if (settings())
        settings()->setForcePreviewOpen(false);
}

} // namespace nimbrel
