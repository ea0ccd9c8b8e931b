#pragma once

#include "platform/Quick/PaintedItem.h"

#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class MusicLauncher;

// An installed music app's own icon on a button of the empty music widget: the picture
// fitted into the item, centred, with its proportions, scaled smoothly (never enlarged
// beyond its own pixels, which the painter then stretches).
class MusicAppIconItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(MusicAppIcon)
    // The launcher whose service's icon is drawn, and the service.
    Q_PROPERTY(QObject* launcher READ launcherObject WRITE setLauncher NOTIFY imageChanged)
    Q_PROPERTY(QString serviceId READ serviceId WRITE setServiceId NOTIFY imageChanged)
    // Only the picture's shape, in black: its shadow.
    Q_PROPERTY(bool silhouette READ silhouette WRITE setSilhouette NOTIFY imageChanged)

public:
    explicit MusicAppIconItem(QQuickItem* parent = nullptr);

    QObject* launcherObject() const;
    void setLauncher(QObject* launcher);
    QString serviceId() const { return m_serviceId; }
    void setServiceId(const QString& id);
    // What is drawn: the service's icon, or a null image.
    QImage image() const { return m_picture; }
    bool silhouette() const { return m_silhouette; }
    void setSilhouette(bool on);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    void reload();

    QPointer<MusicLauncher> m_launcher;
    QString m_serviceId;
    QImage m_picture;
    QImage m_scaled;
    bool m_silhouette = false;
};

} // namespace nimbrel
