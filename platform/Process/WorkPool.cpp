#include "WorkPool.h"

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

} // namespace nimbrel
