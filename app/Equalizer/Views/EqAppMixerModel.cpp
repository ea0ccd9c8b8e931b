/*
 * Presents the running mixer's applications as list rows and picks the notice that takes their
 * place. Signals from the controller and from its mixer both end in reload(), which copies the
 * mixer's list into m_rows, the snapshot that data() and notice() read. Edits go the other way,
 * from setVolume() straight to the mixer, and show in the rows after a later reload. Outside the
 * running state a reload empties the snapshot.
 */
#include "app/Equalizer/Views/EqAppMixerModel.h"

#include "app/Equalizer/EqualizerController.h"
#include "app/Equalizer/Views/AppIconLookup.h"
#include "app/Equalizer/Views/EqSliderMath.h"
#include "app/Localization/L10n.h"
#include "app/Localization/QmlLocalization.h"

#include <cmath>

namespace nimbrel {

EqAppMixerModel::EqAppMixerModel(QObject* parent)
    : QAbstractListModel(parent),
      m_icons([](const QString& key) { return AppIconLookup::shared().iconUrl(key); }) {
    // The notice text is looked up again at each read, so a language change has to make QML read
    // it once more.
    connect(QmlLocalization::instance(), &QmlLocalization::languageChanged, this,
            &EqAppMixerModel::noticeChanged);
}

EqAppMixerModel::~EqAppMixerModel() = default;

void EqAppMixerModel::setController(EqualizerController* controller) {
    if (controller == m_controller)
        return;
    // Without this, a controller that was replaced but still lives would go on triggering reloads
    // here.
    for (const auto& c : std::as_const(m_bag))
        disconnect(c);
    m_bag.clear();
    m_controller = controller;
    if (m_controller) {
        m_bag << connect(m_controller, &EqualizerController::stateChanged, this,
                         &EqAppMixerModel::reload);
        m_bag << connect(&m_controller->appMixer(), &EqAppMixer::appsChanged, this,
                         &EqAppMixerModel::reload);
    }
    reload();
    emit controllerChanged();
}

void EqAppMixerModel::setIconSource(IconSource source) {
    m_icons = std::move(source);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {IconRole});
}

QString EqAppMixerModel::notice() const {
    if (!m_controller || m_controller->state() != EqualizerController::State::Running)
        return QStringLiteral("power");
    return m_rows.isEmpty() ? QStringLiteral("empty") : QString();
}

QString EqAppMixerModel::noticeText() const {
    const QString kind = notice();
    if (kind == QLatin1String("power"))
        return L(QStringLiteral("eq.mixerNeedRunning"));
    if (kind == QLatin1String("empty"))
        return L(QStringLiteral("eq.mixerEmpty"));
    return {};
}

QString EqAppMixerModel::noticeSymbol() const {
    const QString kind = notice();
    if (kind == QLatin1String("power"))
        return QStringLiteral("power");
    if (kind == QLatin1String("empty"))
        return QStringLiteral("speaker.slash");
    return {};
}

int EqAppMixerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EqAppMixerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const EqAppMixer::AppEntry& row = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return row.key;
    case NameRole:
        return row.name;
    case VolumeRole:
        return row.volume;
    case PercentRole:
        return EqSliderMath::formatPercent(row.volume);
    case PlayingRole:
        return row.playing;
    case IconRole:
        return m_icons ? m_icons(row.key) : QString();
    case AdjustedRole:
        // A volume of 1.0 is 100 %. The tolerance absorbs rounding: 1.0005 counts as not adjusted,
        // 0.99 as adjusted.
        return std::fabs(row.volume - 1.0) > 0.001;
    }
    return {};
}

QHash<int, QByteArray> EqAppMixerModel::roleNames() const {
    return {{KeyRole, "key"},          {NameRole, "name"},       {VolumeRole, "volume"},
            {PercentRole, "percent"},  {PlayingRole, "playing"}, {IconRole, "icon"},
            {AdjustedRole, "adjusted"}};
}

void EqAppMixerModel::setVolume(int row, double volume) {
    if (!m_controller || row < 0 || row >= m_rows.size())
        return;
    m_controller->appMixer().setVolume(m_rows[row], volume);
}

void EqAppMixerModel::resetVolume(int row) {
    setVolume(row, 1.0);
}

void EqAppMixerModel::reload() {
    QList<EqAppMixer::AppEntry> rows;
    if (m_controller && m_controller->state() == EqualizerController::State::Running)
        rows = m_controller->appMixer().apps();
    // Same applications in the same order: only their values change, so the sliders under
    // a drag stay where they are.
    bool sameRows = rows.size() == m_rows.size();
    // Starting from equal sizes keeps m_rows[i] in range. A volume going from 0.5 to 0.6 leaves id
    // and key equal and so keeps the rows; two applications trading places fail the test and reset
    // the list.
    for (int i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].id == m_rows[i].id && rows[i].key == m_rows[i].key;
    if (sameRows) {
        m_rows = rows;
        // Two empty lists also count as the same, and then there is no first or last row to
        // report.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // Sent on every reload, because the state can change while the rows do not, as when the
    // equaliser starts running with nothing playing.
    emit noticeChanged();
}

} // namespace nimbrel
