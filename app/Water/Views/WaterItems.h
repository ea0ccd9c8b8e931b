#pragma once

#include "platform/Quick/MovingPaintedItem.h"

#include "app/Water/WaterGlass.h"

#include "platform/Quick/PaintedItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The clock and scheduler every moving water view draws its frames by, so views shown
// together move in step and tests drive them exactly.
namespace WaterFrames {
FrameSource& source();
} // namespace WaterFrames

// A water view that redraws every frame while it moves and is on screen, and holds its
// frame (no timer) otherwise.
class WaterMovingItem : public nimbrel::MovingPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit WaterMovingItem(QQuickItem* parent = nullptr);
};

// The animated water glass: the chosen vessel filled to the day's progress, its waves
// drifting, the level gliding 0.6 s to each new progress.
class WaterGlassItem : public nimbrel::WaterMovingItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WaterGlass)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    // A CupStyle value.
    Q_PROPERTY(int cupStyle READ cupStyle WRITE setCupStyle NOTIFY cupStyleChanged)
    // Where the island's rain lands, in this item's coordinates: the target level.
    Q_PROPERTY(QRectF rainRect READ rainRect NOTIFY rainRectChanged)

public:
    explicit WaterGlassItem(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    int cupStyle() const { return int(m_style); }
    void setCupStyle(int style);
    QRectF rainRect() const;
    // The level drawn at the frame's time.
    Q_INVOKABLE double levelNow() const;

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void cupStyleChanged();
    void rainRectChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    double m_progress = 0;
    CupStyle m_style = CupStyle::tumbler;
    WaterLevelGlide m_glide;
    bool m_complete = false;
};

// The drop that fills with the day's progress (`badge`: the reminder's solid drop on a
// faint circle filling the item).
class WaterDropItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WaterDropIcon)
    Q_PROPERTY(double progress MEMBER m_progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool badge MEMBER m_badge WRITE setBadge NOTIFY changed)
    // The drop's height inside a badge.
    Q_PROPERTY(double symbolSize MEMBER m_symbol WRITE setSymbolSize NOTIFY changed)

public:
    explicit WaterDropItem(QQuickItem* parent = nullptr);
    void setProgress(double v);
    void setColor(const QColor& c);
    void setBadge(bool on);
    void setSymbolSize(double v);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    double m_progress = 0;
    QColor m_color = Qt::white;
    bool m_badge = false;
    double m_symbol = 19;
};

// One of the reminder's line-art characters, moving with the wall clock.
class WaterCharacterItem : public nimbrel::WaterMovingItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(WaterCharacter)
    // A WaterPeekStyle value other than icon (girl 1, boy 2, shark 3).
    Q_PROPERTY(int peekStyle READ peekStyle WRITE setPeekStyle NOTIFY inputsChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY inputsChanged)

public:
    explicit WaterCharacterItem(QQuickItem* parent = nullptr);
    int peekStyle() const { return m_style; }
    void setPeekStyle(int style);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    int m_style = 1;
    QColor m_tint = Qt::white;
};

} // namespace nimbrel
