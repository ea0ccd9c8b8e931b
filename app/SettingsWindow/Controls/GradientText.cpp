/*
 * Draws a line of text as a filled path, since the gradient has to run through the glyph shapes.
 * Text and font changes go through relayout(), which measures again; colour changes only repaint,
 * as they don't affect the size.
 */
#include "app/SettingsWindow/Controls/GradientText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nimbrel {

GradientText::GradientText(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    // Gives the item an implicit height of one line even before any text is set.
    relayout();
}

void GradientText::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    relayout();
}

void GradientText::setFont(const QFont& font) {
    if (m_font == font)
        return;
    m_font = font;
    relayout();
}

void GradientText::setTopColor(const QColor& color) {
    if (m_top == color)
        return;
    m_top = color;
    update();
    emit changed();
}

void GradientText::setBottomColor(const QColor& color) {
    if (m_bottom == color)
        return;
    m_bottom = color;
    update();
    emit changed();
}

void GradientText::relayout() {
    const QFontMetricsF metrics(m_font);
    // Rounded up to whole pixels so the implicit size is not smaller than the measured line.
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
    update();
    emit changed();
}

void GradientText::paint(QPainter* painter) {
    if (m_text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font);
    // The line stands at the top of the item; the gradient spans the line's height.
    QPainterPath path;
    // addText() takes the baseline, so the ascent moves the line's top to y 0, where the gradient
    // starts.
    path.addText(0, metrics.ascent(), m_font, m_text);
    QLinearGradient fill(0, 0, 0, metrics.height());
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
}

} // namespace nimbrel
