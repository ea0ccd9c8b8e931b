#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The timer's progress ring: a faint full track and, over it, an arc from twelve o'clock
// clockwise to `progress`, in `color`, with round ends.
class FocusRingItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusRing)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit FocusRingItem(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void colorChanged();
    void lineWidthChanged();

private:
    double m_progress = 0.0;
    QColor m_color = Qt::white;
    double m_lineWidth = 6.0;
};

} // namespace nimbrel
