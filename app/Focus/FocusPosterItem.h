#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A scene's poster (our own drawing, the same as the island scenes') softened for the focus
// room's backdrop: drawn at an eighth of the item's size and stretched smoothly back, which
// blurs it about as much as an 8-point blur would, at a fraction of the cost, with or without
// OpenGL. The small picture is kept until the slug or the size changes.
class FocusPosterItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusBlurredPoster)
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY slugChanged)

public:
    explicit FocusPosterItem(QQuickItem* parent = nullptr);

    QString slug() const { return m_slug; }
    void setSlug(const QString& slug);
    void paint(QPainter* painter) override;

    // The softened poster for an area of `size` (its small picture is at most 1024 wide).
    static QImage softened(const QString& slug, QSize size);

signals:
    void slugChanged();

private:
    QString m_slug;
    QImage m_cache;
    QSize m_cacheFor;
};

} // namespace nimbrel
