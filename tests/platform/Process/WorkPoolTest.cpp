// Painting where Qt's painter fills in place: on a thread of Qt's global pool, with the
// caller waiting, also when that pool is down to one thread (as in the island's process).
#include "platform/Process/WorkPool.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(PaintInPlace, PaintsOnQtsPoolWhileTheCallerWaits) {
    keepQtPaintingPoolSmall();
    QThreadPool* pool = QThreadPool::globalInstance();
    QThread* caller = QThread::currentThread();
    QThread* painter = nullptr;
    QThread* nested = nullptr;
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    paintInPlace([&] {
        painter = QThread::currentThread();
        EXPECT_TRUE(pool->contains(painter));
        // Large fills, which Qt would hand to its one pool thread (this one) if it did not
        // fill in place here.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(image.rect(), Qt::red);
        p.setBrush(QColor(0, 0, 255, 128));
        p.drawEllipse(image.rect().adjusted(10, 10, -10, -10));
        p.end();
        // From the pool itself it runs at once, on the same thread.
        paintInPlace([&] { nested = QThread::currentThread(); });
    });
    ASSERT_NE(painter, nullptr);
    EXPECT_NE(painter, caller);
    EXPECT_EQ(nested, painter);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qBlue(image.pixel(400, 300)), 128);
}

} // namespace
} // namespace nimbrel
