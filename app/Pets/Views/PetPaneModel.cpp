#include "app/Pets/Views/PetPaneModel.h"

#include "app/Localization/NumberText.h"
#include "app/Settings/Settings.h"

#include <algorithm>

namespace nimbrel {

PetPaneModel::PetPaneModel(QObject* parent) : PetPaneModel(nullptr, Scheduler::main(), parent) {}

PetPaneModel::PetPaneModel(Settings* settings, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler) {
    setSettings(settings);
}

PetPaneModel::~PetPaneModel() {
    leave();
}

QObject* PetPaneModel::settingsObject() const {
    return m_settings.data();
}

void PetPaneModel::setSettingsObject(QObject* settings) {
    setSettings(qobject_cast<Settings*>(settings));
}

void PetPaneModel::setSettings(Settings* settings) {
    if (settings == m_settings)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings) {
        for (auto signal :
             {&Settings::petEnabledChanged, &Settings::petOnSmallChanged, &Settings::petWalkChanged,
              &Settings::petScaleChanged, &Settings::petSpeedChanged, &Settings::petPosXChanged,
              &Settings::compactIslandEnabledChanged})
            connect(m_settings, signal, this, &PetPaneModel::changed);
        // A change of the walk switch shows itself on the island; the first look does not.
        connect(m_settings, &Settings::petWalkChanged, this, &PetPaneModel::pulsePreview);
    }
    emit changed();
}

bool PetPaneModel::petControlsEnabled() const {
    return m_settings && m_settings->petEnabled();
}

bool PetPaneModel::onSmallEnabled() const {
    return petControlsEnabled() && m_settings->compactIslandEnabled();
}

bool PetPaneModel::speedEnabled() const {
    return petControlsEnabled() && m_settings->petWalk();
}

bool PetPaneModel::positionEnabled() const {
    return petControlsEnabled() && !m_settings->petWalk();
}

bool PetPaneModel::showsCompactHint() const {
    return m_settings && m_settings->petEnabled() && m_settings->petOnSmall() &&
           !m_settings->compactIslandEnabled();
}

QString PetPaneModel::sizeText() const {
    return NumberText::percent((m_settings ? m_settings->petScale() : 1.0) * 100, 0);
}

QString PetPaneModel::speedText() const {
    return NumberText::fixed(m_settings ? m_settings->petSpeed() : 1.0, 1) + u'x';
}

QString PetPaneModel::positionText() const {
    return NumberText::percent((m_settings ? m_settings->petPosX() : 0.5) * 100, 0);
}

double PetPaneModel::previewPetHeight() const {
    return std::min((m_settings ? m_settings->petScale() : 1.0) * 60, 110.0);
}

void PetPaneModel::previewWhileEditing(bool editing) {
    if (m_settings)
        m_settings->setForcePreviewOpen(editing);
}

void PetPaneModel::pulsePreview() {
    if (!m_settings || !m_settings->petEnabled())
        return;
    m_settings->setForcePreviewOpen(true);
    // Earlier closings stay scheduled: two flips within the pulse close at the first's end.
    std::erase_if(m_pulses, [](const ScopedTask& t) { return !t.isPending(); });
    QPointer<Settings> settings = m_settings;
    m_pulses.emplace_back(m_scheduler, m_scheduler.after(kPulse, [settings] {
        if (settings)
            settings->setForcePreviewOpen(false);
    }));
}

void PetPaneModel::leave() {
    m_pulses.clear();
    if (m_settings)
        m_settings->setForcePreviewOpen(false);
}

} // namespace nimbrel
