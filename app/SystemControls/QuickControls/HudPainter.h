#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// Draws the HUD's body for a style (qclook::HudStyle) and level into a box of 38 × 156
// (16 × 156 for the slim style); the symbol on top is the view's.
void paintHud(QPainter& painter, int style, double value, const QColor& level);

class HudPainter : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hudStyle READ hudStyle WRITE setHudStyle NOTIFY changed)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(QColor levelColor READ levelColor WRITE setLevelColor NOTIFY changed)

public:
    explicit HudPainter(QQuickItem* parent = nullptr);

    int hudStyle() const { return m_style; }
    void setHudStyle(int style);
    double value() const { return m_value; }
    void setValue(double v);
    QColor levelColor() const { return m_color; }
    void setLevelColor(const QColor& c);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    int m_style = 0;
    double m_value = 0;
    QColor m_color = Qt::white;
};

} // namespace nimbrel
