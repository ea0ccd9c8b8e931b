/*
 * Keeps the chosen charge sound in the settings, not in the model itself. Choosing and clearing a
 * file write its path there, and the settings' change signal, passed on by the constructor, has
 * customFileName read again. The preview hands the stored name and path to the player given at
 * construction, while the test goes out as a counter raised in the settings.
 */
#include "app/SystemControls/Views/ChargePaneModel.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"

#include <QFileInfo>

namespace nimbrel {

ChargePaneModel::ChargePaneModel(Settings& settings, Player player, QObject* parent)
    : QObject(parent), m_settings(settings), m_play(std::move(player)) {
    connect(&m_settings, &Settings::chargeSoundPathChanged, this,
            &ChargePaneModel::customFileChanged);
}

QStringList ChargePaneModel::soundNames() const {
    // The pickers' order: the plug-in sound first.
    return {QStringLiteral("Hero"), QStringLiteral("Glass"),  QStringLiteral("Ping"),
            QStringLiteral("Pop"),  QStringLiteral("Blow"),   QStringLiteral("Bottle"),
            QStringLiteral("Frog"), QStringLiteral("Funk"),   QStringLiteral("Morse"),
            QStringLiteral("Purr"), QStringLiteral("Sosumi"), QStringLiteral("Submarine"),
            QStringLiteral("Tink"), QStringLiteral("Basso")};
}

QString ChargePaneModel::customFileName() const {
    const QString path = m_settings.chargeSoundPath();
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

QStringList ChargePaneModel::fileFilters() const {
    return {L(QStringLiteral("widgets.charge.wavFiles")) + QStringLiteral(" (*.wav *.WAV)")};
}

bool ChargePaneModel::chooseCustomFile(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    // Only the text after the last dot counts, in either case: "ding.WAV" passes, "ding.wav.mp3"
    // does not.
    if (!info.isFile() || info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
        return false;
    m_settings.setChargeSoundPath(info.absoluteFilePath());
    return true;
}

void ChargePaneModel::clearCustomFile() {
    m_settings.setChargeSoundPath(QString());
}

void ChargePaneModel::testNotification() {
    // Each press stores a number unlike the last, 4 after 3, where a flag set to true twice would
    // look the same the second time.
    m_settings.setChargeTestPing(m_settings.chargeTestPing() + 1);
}

void ChargePaneModel::previewSound() {
    // Calling an empty std::function throws, so a model built without a player stays silent.
    if (m_play)
        m_play(m_settings.chargeSoundName(), m_settings.chargeSoundPath());
}

} // namespace nimbrel
