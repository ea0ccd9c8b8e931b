/*
 * Keeps one shared list of the items that report their frames, and turns them into surfaces for
 * the skies. RainCollide adds and removes its item as `enabled` changes and on destruction.
 * RainSurfaceSpace::surfaces() filters and maps that list at each call, so views may move, hide or
 * change parents without telling it. A sky reaches its space through find().
 */
#include "app/Weather/Views/RainCollide.h"

#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace nimbrel {

namespace {

// The item's opacity with its ancestors' up to (and without) `top`.
double effectiveOpacity(const QQuickItem* item, const QQuickItem* top) {
    // Opacities multiply down the tree: 0.05 inside a parent at 0.1 gives 0.005, which surfaces()
    // treats as unseen. The space's own opacity is left out.
    double opacity = 1;
    for (const QQuickItem* i = item; i && i != top; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

} // namespace

RainSurfaceSpace::RainSurfaceSpace(QObject* parent)
    : QObject(parent), m_item(qobject_cast<QQuickItem*>(parent)) {}

RainSurfaceSpace* RainSurfaceSpace::qmlAttachedProperties(QObject* object) {
    return new RainSurfaceSpace(object);
}

void RainSurfaceSpace::setCollide(bool collide) {
    if (collide == m_collide)
        return;
    m_collide = collide;
    emit collideChanged();
}

RainSurfaces RainSurfaceSpace::surfaces(const QQuickItem* target) const {
    RainSurfaces out;
    if (!m_collide || !m_item || !target)
        return out;
    for (const QPointer<QQuickItem>& reporter : RainCollide::reporters()) {
        if (!reporter || !m_item->isAncestorOf(reporter) || !reporter->isVisible() ||
            reporter->width() <= 0 || reporter->height() <= 0 ||
            effectiveOpacity(reporter, m_item) <= 0.01)
            continue;
        out.append(RainSurface{reporter->mapRectToItem(target, reporter->boundingRect())});
    }
    return out;
}

RainSurfaceSpace* RainSurfaceSpace::find(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        // The false argument asks for an existing attached object, so the search does not create
        // spaces on the ancestors it passes.
        if (auto* space = qobject_cast<RainSurfaceSpace*>(
                qmlAttachedPropertiesObject<RainSurfaceSpace>(i, false)))
            return space;
    }
    return nullptr;
}

static QList<QPointer<QQuickItem>>& reporterList() {
    static QList<QPointer<QQuickItem>> list;
    return list;
}

const QList<QPointer<QQuickItem>>& RainCollide::reporters() {
    return reporterList();
}

RainCollide::RainCollide(QObject* parent)
    : QObject(parent), m_item(qobject_cast<QQuickItem*>(parent)) {}

RainCollide::~RainCollide() {
    // When the parent item deletes this object as its child, pointers to the item already read
    // null, so the null test is what drops the entry then.
    reporterList().removeIf(
        [this](const QPointer<QQuickItem>& item) { return !item || item == m_item; });
}

RainCollide* RainCollide::qmlAttachedProperties(QObject* object) {
    return new RainCollide(object);
}

void RainCollide::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QList<QPointer<QQuickItem>>& list = reporterList();
    // Removing before adding keeps an item from being listed twice, and puts one that is enabled
    // again at the end of the order.
    list.removeIf([this](const QPointer<QQuickItem>& item) { return !item || item == m_item; });
    if (m_enabled && m_item)
        list.append(m_item);
    emit enabledChanged();
}

} // namespace nimbrel
