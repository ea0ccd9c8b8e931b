#pragma once

#include "app/Equalizer/EqAppMixer.h"
#include "app/Equalizer/EqualizerController.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

// The app mixer page's rows: the mixer's applications in its order, with their icon, name,
// volume and percent text, and which notice shows instead of the list. Volume changes go
// to the mixer at once. Main thread.
class EqAppMixerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::EqualizerController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // "" while the list shows, "empty" when the equaliser runs and nothing plays, "power"
    // while it does not run.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeSymbol READ noticeSymbol NOTIFY noticeChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        VolumeRole,
        PercentRole,
        PlayingRole,
        IconRole,
        // The reset button is bright when the volume is not 100 %.
        AdjustedRole,
    };

    using IconSource = std::function<QString(const QString& key)>;

    explicit EqAppMixerModel(QObject* parent = nullptr);
    ~EqAppMixerModel() override;

    EqualizerController* controller() const { return m_controller.data(); }
    void setController(EqualizerController* controller);
    // Where icons come from; the desktop entries by default.
    void setIconSource(IconSource source);

    QString notice() const;
    QString noticeText() const;
    QString noticeSymbol() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setVolume(int row, double volume);
    Q_INVOKABLE void resetVolume(int row);

signals:
    void controllerChanged();
    void noticeChanged();

private:
    void reload();

    QPointer<EqualizerController> m_controller;
    QList<QMetaObject::Connection> m_bag;
    QList<EqAppMixer::AppEntry> m_rows;
    IconSource m_icons;
};

} // namespace nimbrel
