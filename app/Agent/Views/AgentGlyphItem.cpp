/*
 * Holds one glyph's name, size, colour and phase as item properties and draws them through
 * AgentGlyphs::paint. Each setter that changes a value emits its signal and asks for a repaint
 * with update(), so painting happens later and reads the members as they are then.
 */
#include "app/Agent/Views/AgentGlyphItem.h"

#include <QPainter>

#include <array>
#include <utility>

namespace nimbrel {

namespace {

constexpr std::array<std::pair<AgentGlyphs::Glyph, const char*>, 6> kNames{{
    {AgentGlyphs::Glyph::chip, "chip"},
    {AgentGlyphs::Glyph::working, "working"},
    {AgentGlyphs::Glyph::waiting, "waiting"},
    {AgentGlyphs::Glyph::done, "done"},
    {AgentGlyphs::Glyph::idle, "idle"},
    {AgentGlyphs::Glyph::folder, "folder"},
}};

} // namespace

AgentGlyphItem::AgentGlyphItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

QString AgentGlyphItem::glyphName() const {
    for (const auto& [glyph, name] : kNames)
        if (glyph == m_glyph)
            return QString::fromLatin1(name);
    return {};
}

// An unknown name is ignored: the current glyph stays and no signal is sent. Names are matched
// exactly, including case.
void AgentGlyphItem::setGlyphName(const QString& name) {
    for (const auto& [glyph, glyphName] : kNames) {
        if (name == QLatin1String(glyphName)) {
            if (glyph == m_glyph)
                return;
            m_glyph = glyph;
            emit glyphChanged();
            update();
            return;
        }
    }
}

void AgentGlyphItem::setGlyphSize(double size) {
    // Setting the same value again neither signals nor repaints.
    if (m_size == size)
        return;
    m_size = size;
    emit glyphSizeChanged();
    update();
}

void AgentGlyphItem::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void AgentGlyphItem::setPhase(double phase) {
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
    update();
}

void AgentGlyphItem::paint(QPainter* painter) {
    // In a 20 × 20 item a glyph of size 12 starts at (4, 4).
    const QPointF c = boundingRect().center();
    AgentGlyphs::paint(*painter, m_glyph,
                       QRectF(c.x() - m_size / 2, c.y() - m_size / 2, m_size, m_size), m_color,
                       m_phase);
}

} // namespace nimbrel
