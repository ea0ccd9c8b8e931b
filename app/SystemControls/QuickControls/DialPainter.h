#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace nimbrel {

// Draws the dial's scrim, tick scale and pointer for a level into its 130 × 100 box.
void paintDial(QPainter& painter, double value, bool lit, bool scrim);

// The dial's drawn layers as an item; the trigger, the percentage and the buttons are QML.
class DialPainter : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    // Whether the level can be changed: dimmed ticks and pointer otherwise.
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY changed)
    Q_PROPERTY(bool scrim READ scrim WRITE setScrim NOTIFY changed)
    // The island's body in the box's coordinates: its side wall stands `wallInset` in from the
    // box's left edge and its bottom-left corner (at the box's bottom) is rounded by
    // `cornerRadius`. Nothing is drawn outside it (0 and 0: the whole item).
    Q_PROPERTY(double wallInset READ wallInset WRITE setWallInset NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)

public:
    explicit DialPainter(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double v);
    bool lit() const { return m_lit; }
    void setLit(bool on);
    bool scrim() const { return m_scrim; }
    void setScrim(bool on);
    double wallInset() const { return m_wallInset; }
    void setWallInset(double inset);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    double m_value = 0;
    bool m_lit = true;
    bool m_scrim = true;
    double m_wallInset = 0;
    double m_cornerRadius = 0;
};

} // namespace nimbrel
