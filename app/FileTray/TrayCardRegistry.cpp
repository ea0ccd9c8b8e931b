/*
 * Maps tray files to their card items and finds the card under a screen point by testing the live
 * items in turn.
 */
#include "app/FileTray/TrayCardRegistry.h"

#include <QQuickItem>

namespace nimbrel {

void TrayCardRegistry::registerCard(const QUrl& url, QQuickItem* item) {
    m_map.removeIf([](const auto& entry) { return entry.value().isNull(); });
    m_map.insert(url, item);
}

std::optional<QUrl> TrayCardRegistry::url(QPointF globalPoint) const {
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        QQuickItem* item = it.value();
        if (!item || !item->window() || !item->isVisible())
            continue;
        // contains expects the item's own coordinates, so the global point is mapped first.
        if (item->contains(item->mapFromGlobal(globalPoint)))
            return it.key();
    }
    return std::nullopt;
}

} // namespace nimbrel
