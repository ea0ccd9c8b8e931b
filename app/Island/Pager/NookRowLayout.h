#pragma once

#include <QList>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// Where the pieces of one page row go: `count` widgets side by side, `spacing` on either
// side of a divider line between each two, every widget equally wide and as tall as the
// row.
struct NookRowGeometry {
    double widgetWidth = 0;
    QList<double> widgetX;
    QList<double> dividerX; // left edges
};
NookRowGeometry nookRowGeometry(int count, double width, double spacing, double dividerWidth);

// The page row of the nook: lays out its child items (the widgets a Repeater makes) with
// nookRowGeometry and publishes where the dividers go, for the view to draw them. The
// widgets come from the caller's delegate, which knows nothing of the row, so the row
// places them itself.
class NookRowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(
        qreal dividerWidth READ dividerWidth WRITE setDividerWidth NOTIFY dividerWidthChanged)
    // Left edges of the dividers, in the row's coordinates.
    Q_PROPERTY(QVariantList dividers READ dividers NOTIFY dividersChanged)

public:
    explicit NookRowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal dividerWidth() const { return m_dividerWidth; }
    void setDividerWidth(qreal width);
    QVariantList dividers() const { return m_dividers; }
    // What the widget delegate of a page gets for each widget: {widget, compact}.
    Q_INVOKABLE static QVariantList entries(const QVariantList& widgets);

signals:
    void spacingChanged();
    void dividerWidthChanged();
    void dividersChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> widgets() const;

    qreal m_spacing = 12;
    qreal m_dividerWidth = 1;
    QVariantList m_dividers;
};

} // namespace nimbrel
