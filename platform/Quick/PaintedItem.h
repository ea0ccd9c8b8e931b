#pragma once

#include "platform/Time/Scheduler.h"

#include <QImage>
#include <QQuickPaintedItem>

#include <array>
#include <functional>

namespace nimbrel {

// The base of every item we paint with QPainter. Qt sizes a painted item's picture by its
// size rounded to whole pixels, so an item less than half a pixel wide or high (an inset
// card in a panel that is still opening) would get an empty picture and Qt would warn at
// every frame that it cannot paint into it. Such an item draws nothing instead, exactly as
// an item of no size does.
class PaintedItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit PaintedItem(QQuickItem* parent = nullptr);

    // Whether an item of this size gets a picture to paint into.
    static bool paintable(QSizeF size);
    // Whether `window` draws with Qt Quick's software renderer.
    static bool drawnBySoftware(const QQuickWindow* window);

    // What times the waits for a drawing to hold still (Scheduler::main() unless set).
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

protected:
    // For an item that paints again in frame after frame (a running sky). Under Qt Quick's software
    // renderer, Qt's painted node makes a new picture at every change of size, clears it,
    // copies it when painting starts (its texture still holds it) and clears it again; such an
    // item instead paints into one of two pictures of its own in turn (the other is the one on
    // screen), which keep their memory while the size changes and are trimmed to the size
    // in one more frame once it has held a moment. Set once, before the item is first drawn.
    // Other renderers are unchanged.
    void setRepaintsOften(bool on) { m_repaintsOften = on; }
    // For such an item: whether its paint() sets every pixel of the picture (transparent ones
    // included), so the picture need not be cleared before it.
    virtual bool paintsWholePicture() const { return false; }
    // Runs `then` on the item's thread once what it draws has held still for a moment: each
    // call (from whichever thread draws) starts the wait again and replaces `then`.
    void afterHeldStill(std::function<void()> then);

    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QSGNode* updateOwnPicture(QSGNode* oldNode);

    bool m_repaintsOften = false;
    std::array<QImage, 2> m_pictures;
    int m_nextPicture = 0;
    QSize m_lastPixels;
    QSize m_peakPixels;
    Scheduler* m_scheduler = nullptr;
    ScopedTask m_heldStill;
};

} // namespace nimbrel
