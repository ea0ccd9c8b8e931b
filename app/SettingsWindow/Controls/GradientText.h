#pragma once

#include "platform/Quick/PaintedItem.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// One line of text filled with a vertical gradient, from `topColor` at the top of its line
// to `bottomColor` at the bottom: a title that fades downwards. Painted with QPainter, so it
// looks the same under every renderer. Its implicit size is the line's.
class GradientText : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)

public:
    explicit GradientText(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor topColor() const { return m_top; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_top = Qt::black;
    QColor m_bottom = Qt::black;
};

} // namespace nimbrel
