#pragma once

#include "app/FileTray/Thumbnailer.h"

#include "platform/Quick/PaintedItem.h"
#include <QIcon>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A file's picture: its thumbnail once loaded (cropped to fill, or fitted, inside a
// rounded rectangle of radius `corner`), else the icon theme's icon of its type when the
// desktop has one. `hasPicture` and `hasIcon` tell the view when to draw its own symbol.
class FileThumbItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FileThumb)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // The decode's longer side in pixels; read when loading starts.
    Q_PROPERTY(int maxSide READ maxSide WRITE setMaxSide NOTIFY urlChanged)
    Q_PROPERTY(qreal corner READ corner WRITE setCorner NOTIFY lookChanged)
    // Crop to fill the item (cards) or fit inside it (the preview).
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY lookChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY pictureChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureChanged)
    // The symbol for the view to draw when there is neither picture nor icon.
    Q_PROPERTY(QString symbol READ symbol NOTIFY urlChanged)

public:
    explicit FileThumbItem(QQuickItem* parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    int maxSide() const { return m_maxSide; }
    void setMaxSide(int side);
    qreal corner() const { return m_corner; }
    void setCorner(qreal corner);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    bool hasPicture() const { return !m_thumb.image().isNull(); }
    bool hasIcon() const { return !hasPicture() && !m_icon.isNull(); }
    QSize pictureSize() const { return m_thumb.image().size(); }
    QString symbol() const;

    void paint(QPainter* painter) override;

    CardThumb& thumb() { return m_thumb; }

signals:
    void urlChanged();
    void lookChanged();
    void pictureChanged();

protected:
    void componentComplete() override;

private:
    void startLoading();

    QUrl m_url;
    int m_maxSide = 160;
    qreal m_corner = 6;
    bool m_fill = true;
    bool m_complete = false;
    CardThumb m_thumb;
    QIcon m_icon;
};

} // namespace nimbrel
