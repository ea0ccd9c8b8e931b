#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A water drop that fills from below with the day's progress: a faint drop, the lower
// `progress` of the frame filled, and the outline on top, all in `color`. The frame is a
// `size` × `size` square (the implicit size); progress outside 0…1 draws as the nearest end.
class WaterDropIcon : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)

public:
    static constexpr double emptyOpacity = 0.22;

    explicit WaterDropIcon(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double size() const { return m_size; }
    void setSize(double size);

    // The drop's outline in a square frame: the tip at the top, round below.
    static QPainterPath dropPath(const QRectF& frame);
    // The part of `frame` that is filled: its lower clamp(progress, 0, 1).
    static QRectF fillRect(const QRectF& frame, double progress);
    // Draws the icon into `frame`; the live item and image renders share it.
    static void paintDrop(QPainter& painter, const QRectF& frame, double progress,
                          const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();
    void sizeChanged();

private:
    double m_progress = 0;
    QColor m_color = Qt::white;
    double m_size = 13;
};

} // namespace nimbrel
