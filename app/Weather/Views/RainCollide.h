#pragma once

#include "app/Weather/Sky/RainSurface.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The attached types are named with their namespace: Qt 6.4's QML type registrar finds them
// by their full name only, and QML tooling would not know `RainCollide.enabled` otherwise.

// The space rain and snow land in (the island): attached to the item whose coordinates
// are that space. While `collide` is on, the views that carry RainCollide inside it report
// their frames, and the skies in it read them back as surfaces.
//
//   Item { RainSurfaceSpace.collide: settings.islandWantsParticles … }
class RainSurfaceSpace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(nimbrel::RainSurfaceSpace)
    Q_PROPERTY(bool collide READ collide WRITE setCollide NOTIFY collideChanged)

public:
    explicit RainSurfaceSpace(QObject* parent = nullptr);
    static RainSurfaceSpace* qmlAttachedProperties(QObject* object);

    bool collide() const { return m_collide; }
    void setCollide(bool collide);

    QQuickItem* spaceItem() const { return m_item; }
    // The frames of the reporting views inside this space that are on screen, in
    // `target`'s coordinates, in the order they began to report; none while `collide` is
    // off.
    RainSurfaces surfaces(const QQuickItem* target) const;

    // The nearest space at or above `item`, if any.
    static RainSurfaceSpace* find(const QQuickItem* item);

signals:
    void collideChanged();

private:
    QPointer<QQuickItem> m_item;
    bool m_collide = false;
};

// Makes a view's frame a floor for rain and snow while its space collides:
//   Column { RainCollide.enabled: true … }
class RainCollide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(nimbrel::RainCollide)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit RainCollide(QObject* parent = nullptr);
    ~RainCollide() override;
    static RainCollide* qmlAttachedProperties(QObject* object);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Every view that reports, in the order it began to (main thread only). A view finds
    // its space only once it is placed in the scene, so spaces pick their own from here.
    static const QList<QPointer<QQuickItem>>& reporters();

signals:
    void enabledChanged();

private:
    QPointer<QQuickItem> m_item;
    bool m_enabled = false;
};

} // namespace nimbrel
