/*
 * Sets up two thread pools, one created here on first use and Qt's global one, and hands paint
 * jobs to the latter.
 */
#include "WorkPool.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace nimbrel {

QThreadPool& workPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
        return p;
    }();
    return *pool;
}

void keepQtPaintingPoolSmall() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void paintInPlace(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // With one thread in the pool, queueing from it and waiting would deadlock.
    if (pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    pool->start([&] {
        paint();
        done.release();
    });
    done.acquire();
}

} // namespace nimbrel
