#pragma once

#include "app/Drawing/OutlineClippedItem.h"

#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// The poster of a scene, drawn by us from its slug: a sky in the scene's mood (night, dusk,
// day, green, water or snow, read from the slug's words, else chosen by the slug), a sun or
// moon, stars at night and three rows of hills. The same slug always gives the same
// picture. It stands in for the video until the video is on disk. Our own scenes' posters
// are their clips' first frames (OwnScenes).
namespace ScenePoster {

enum class Mood { night, dusk, day, green, water, snow };
Mood moodOf(const QString& slug);
void paint(QPainter& painter, const QRectF& rect, const QString& slug);
// A poster of `size` pixels (at most 1024 on a side).
QImage render(const QString& slug, QSize size);

} // namespace ScenePoster

// Kept inside the island outline when `outline` is on. The base is named with its
// namespace: Qt 6.4's QML type registrar finds a base class only by its full name.
class ScenePosterItem : public nimbrel::OutlineClippedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScenePoster)
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY slugChanged)

public:
    explicit ScenePosterItem(QQuickItem* parent = nullptr);

    QString slug() const { return m_slug; }
    void setSlug(const QString& slug);
    void paint(QPainter* painter) override;

signals:
    void slugChanged();

private:
    QString m_slug;
};

} // namespace nimbrel
