/*
 * Divides a row's width equally among its widgets and works out where the dividers between them
 * stand. Setters, child changes and size changes only ask for a polish, so several of them before
 * a frame cost one layout pass. updatePolish() then places the children and publishes the divider
 * edges.
 */
#include "app/Island/Pager/NookRowLayout.h"

#include "app/Island/Pager/NookPagerModel.h"

#include <algorithm>

namespace nimbrel {

NookRowGeometry nookRowGeometry(int count, double width, double spacing, double dividerWidth) {
    NookRowGeometry row;
    // Returns empty lists before the division by count below.
    if (count <= 0)
        return row;
    // Three widgets in a width of 350 with spacing 12 and a divider of 1: the gap is 25, each
    // widget (350 - 50) / 3 = 100 wide, at 0, 125 and 250, with dividers at 112 and 237.
    const double gap = 2 * spacing + dividerWidth;
    // Held at 0, so a row narrower than its gaps gives no negative width.
    row.widgetWidth = std::max(0.0, (width - gap * (count - 1)) / count);
    for (int i = 0; i < count; ++i) {
        const double x = i * (row.widgetWidth + gap);
        row.widgetX.append(x);
        if (i + 1 < count)
            row.dividerX.append(x + row.widgetWidth + spacing);
    }
    return row;
}

NookRowLayout::NookRowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void NookRowLayout::setSpacing(qreal spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

void NookRowLayout::setDividerWidth(qreal width) {
    if (width == m_dividerWidth)
        return;
    m_dividerWidth = width;
    emit dividerWidthChanged();
    polish();
}

QList<QQuickItem*> NookRowLayout::widgets() const {
    QList<QQuickItem*> widgets;
    // The Repeater sits among its items; it has nothing to show.
    for (QQuickItem* child : childItems())
        if (!child->inherits("QQuickRepeater"))
            widgets.append(child);
    return widgets;
}

void NookRowLayout::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
}

void NookRowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new layout: the children's positions are relative to the row.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void NookRowLayout::updatePolish() {
    const QList<QQuickItem*> items = widgets();
    const NookRowGeometry row =
        nookRowGeometry(int(items.size()), width(), m_spacing, m_dividerWidth);
    // The geometry was made for items.size() widgets, so widgetX has an entry for each index here.
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setPosition({row.widgetX[i], 0});
        items[i]->setSize({row.widgetWidth, height()});
    }
    QVariantList dividers;
    for (double x : row.dividerX)
        dividers.append(x);
    // Compared first, so the view is told only when a divider moved, came or went.
    if (dividers != m_dividers) {
        m_dividers = dividers;
        emit dividersChanged();
    }
}

QVariantList NookRowLayout::entries(const QVariantList& widgets) {
    return NookPagerModel::rowEntries(widgets);
}

} // namespace nimbrel
