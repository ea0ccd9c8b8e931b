/*
 * Answers what an equaliser settings page shows: whether the equaliser can run, its state as text,
 * and the band gains and labels; it also starts an external volume control. These values are
 * worked out from the settings and the controller at each read, and a state change or a new
 * controller emits changed() so that they are read again. The finder and the launcher are passed
 * in, so a caller can replace both.
 */
#include "app/Equalizer/Views/EqPaneModel.h"

#include "app/Equalizer/EqLog.h"
#include "app/Equalizer/EqPresets.h"
#include "app/Equalizer/EqualizerController.h"
#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

#include <QProcess>
#include <QStandardPaths>

namespace nimbrel {

namespace {

QString findPavucontrol() {
    return QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
}

bool startDetached(const QString& program) {
    // An absolute path and no arguments: nothing of the user's reaches a shell.
    return QProcess::startDetached(program, {});
}

} // namespace

EqPaneModel::EqPaneModel(QObject* parent) : EqPaneModel(findPavucontrol, startDetached, parent) {}

// The finder runs once, here, so a program installed later is not seen by this model. An empty
// path, from a missing finder or a missing program, makes openVolumeControl() answer false.
EqPaneModel::EqPaneModel(Finder finder, Launcher launcher, QObject* parent)
    : SettingsBound(parent), m_launch(std::move(launcher)),
      m_volumeControl(finder ? finder() : QString()) {}

void EqPaneModel::setController(EqualizerController* controller) {
    if (controller == m_controller)
        return;
    disconnect(m_controllerLink);
    m_controller = controller;
    if (m_controller)
        m_controllerLink =
            connect(m_controller, &EqualizerController::stateChanged, this, &EqPaneModel::changed);
    emit changed();
}

bool EqPaneModel::available() const {
    if (!settings())
        return false;
    // An unset probe counts as not available; a set one is asked again on each call.
    const auto& probe = settings()->environment().equalizerAvailable;
    return probe && probe();
}

QString EqPaneModel::enableFooter() const {
    return L(available() ? QStringLiteral("eq.sub") : QStringLiteral("eq.needOS"));
}

bool EqPaneModel::failed() const {
    return m_controller && m_controller->state() == EqualizerController::State::Error;
}

QString EqPaneModel::stateText() const {
    // Availability is tested first, so when it is lacking its text hides the controller's state.
    if (!available())
        return L(QStringLiteral("eq.needOS"));
    if (!m_controller)
        return L(QStringLiteral("eq.stateOff"));
    switch (m_controller->state()) {
    case EqualizerController::State::Off:
        return L(QStringLiteral("eq.stateOff"));
    case EqualizerController::State::Starting:
        return L(QStringLiteral("eq.starting"));
    case EqualizerController::State::Running:
        return L(QStringLiteral("eq.active"));
    case EqualizerController::State::Error:
        break;
    }
    // The Error case leaves the switch and ends here: the translated prefix, a space, then the
    // controller's own message.
    return L(QStringLiteral("eq.errorPrefix")) + QLatin1Char(' ') + m_controller->errorText();
}

QVariantList EqPaneModel::gains() const {
    QVariantList out;
    if (!settings())
        return out;
    for (double gain : settings()->eqGains())
        out.append(gain);
    return out;
}

QStringList EqPaneModel::bandLabels() const {
    QStringList out;
    for (const QString& label : EqPreset::bandLabelsHz())
        out << label;
    return out;
}

bool EqPaneModel::openVolumeControl() {
    if (m_volumeControl.isEmpty() || !m_launch)
        return false;
    const bool started = m_launch(m_volumeControl);
    if (!started)
        qCWarning(lcEq, "⚠️ EQ: the volume control did not start");
    return started;
}

} // namespace nimbrel
