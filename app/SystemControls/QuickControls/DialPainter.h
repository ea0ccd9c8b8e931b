#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// Draws the dial's scrim, tick scale and pointer for a level into its 130 × 100 box.
void paintDial(QPainter& painter, double value, bool lit, bool scrim);

// The dial's drawn layers as an item; the trigger, the percentage and the buttons are QML.
class DialPainter : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    // Whether the level can be changed: dimmed ticks and pointer otherwise.
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY changed)
    Q_PROPERTY(bool scrim READ scrim WRITE setScrim NOTIFY changed)

public:
    explicit DialPainter(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double v);
    bool lit() const { return m_lit; }
    void setLit(bool on);
    bool scrim() const { return m_scrim; }
    void setScrim(bool on);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    double m_value = 0;
    bool m_lit = true;
    bool m_scrim = true;
};

} // namespace nimbrel
