#pragma once

#include "app/Agent/Views/AgentGlyphs.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// One agent glyph as a QML item (`AgentGlyph` in Nimbrel.Agent), painted with QPainter so
// it draws the same offscreen, on a display and in PNG sheets. The glyph's s × s frame is
// centred in the item; make the item larger than `size` so strokes that reach past the
// frame are not cut (the icon components of this module do).
class AgentGlyphItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AgentGlyph)
    // "chip", "working", "waiting", "done", "idle" or "folder".
    Q_PROPERTY(QString glyph READ glyphName WRITE setGlyphName NOTIFY glyphChanged)
    Q_PROPERTY(double size READ glyphSize WRITE setGlyphSize NOTIFY glyphSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The animation's position (AgentGlyphs::paint).
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit AgentGlyphItem(QQuickItem* parent = nullptr);

    QString glyphName() const;
    void setGlyphName(const QString& name);
    AgentGlyphs::Glyph glyph() const { return m_glyph; }
    double glyphSize() const { return m_size; }
    void setGlyphSize(double size);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double phase() const { return m_phase; }
    void setPhase(double phase);

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();
    void glyphSizeChanged();
    void colorChanged();
    void phaseChanged();

private:
    AgentGlyphs::Glyph m_glyph = AgentGlyphs::Glyph::chip;
    double m_size = 12;
    QColor m_color = Qt::white;
    double m_phase = 0;
};

} // namespace nimbrel
