#pragma once

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QUrl>

#include <optional>

class QQuickItem;

namespace nimbrel {

// Which card item covers which tray file, so that a point on the screen can be turned into
// the file whose card is under it. Items are held weakly: an entry whose item is gone stays
// until the next registration prunes it. Main thread only.
class TrayCardRegistry {
public:
    // Replaces any entry of `url`, after dropping the entries whose item is gone.
    void registerCard(const QUrl& url, QQuickItem* item);
    // The file of the first live card that is in a window and contains the global point.
    // Overlapping cards (one scaled up by hover) have no defined precedence.
    std::optional<QUrl> url(QPointF globalPoint) const;

    qsizetype size() const { return m_map.size(); }

private:
    QHash<QUrl, QPointer<QQuickItem>> m_map;
};

} // namespace nimbrel
