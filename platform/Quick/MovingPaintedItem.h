#pragma once

#include "platform/Time/FrameSource.h"
#include "platform/Time/FrameTicker.h"

#include "platform/Quick/PaintedItem.h"

#include <limits>

namespace nimbrel {

// A painted item that redraws on the shared animation beat of its frame source while it is
// on screen and its content moves, and costs nothing (no subscription) otherwise. `time`
// pins the frame to a moment (seconds since 2001-01-01 UTC; NaN, the default, follows the
// source's clock).
class MovingPaintedItem : public nimbrel::PaintedItem {
    Q_OBJECT
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    MovingPaintedItem(const FrameSource& frames, QQuickItem* parent);
    ~MovingPaintedItem() override;
    double time() const { return m_time; }
    void setTime(double seconds);
    bool ticking() const { return m_frames.active(); }
    // The moment the frame shows: the pinned time, else now.
    double frameTime() const;

signals:
    void timeChanged();
    void tickingChanged();

protected:
    // Whether the content moves now; an item whose content can stand still says so here and
    // calls updateTicking() when that changes, so a still item holds no beat.
    virtual bool moves() const { return true; }
    // How often the content needs a new frame (rounded to whole beats).
    virtual std::chrono::milliseconds frameInterval() const { return FrameTicker::kInterval; }
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updateTicking();

private:
    void watchWindow(QQuickWindow* window);

    const FrameSource& m_source;
    double m_time = std::numeric_limits<double>::quiet_NaN();
    FrameSubscription m_frames; // on the beat of the source's scheduler
    QMetaObject::Connection m_windowVisible;
};

} // namespace nimbrel
