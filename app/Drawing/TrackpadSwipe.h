#pragma once

#include "app/Drawing/SwipeArbiter.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// An invisible area that turns horizontal two-finger swipes over it into page steps. It
// never takes a click, a drag, a hover or a scroll: it watches the scroll events of its
// window (through the SwipeArbiter) and leaves them to the views beneath, so a pager's
// strip keeps its drag and the panes under it keep scrolling. Where swipe areas overlap,
// only the smallest one under the pointer steps.
class TrackpadSwipe : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TrackpadSwipe(QQuickItem* parent = nullptr);
    ~TrackpadSwipe() override;

    // Tests hand in an arbiter of their own; the application's is SwipeArbiter::shared().
    void setArbiter(SwipeArbiter& arbiter);

signals:
    // +1: the next page; −1: the previous one.
    void swipe(int step);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void attach(QQuickWindow* window);
    void detach();

    SwipeArbiter* m_arbiter;
    SwipeArbiter::CatcherId m_id = 0;
    QPointer<QQuickWindow> m_window;
};

} // namespace nimbrel
