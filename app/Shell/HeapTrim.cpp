#include "app/Shell/HeapTrim.h"

#include "app/Shell/ShellLog.h"

#include <malloc.h>

namespace nimbrel {

void limitHeapArenas() {
    // The main thread's heap and one for every other thread: the island's threads allocate
    // seldom, so they hardly ever wait for one another.
    mallopt(M_ARENA_MAX, 2);
}

void handBackHeap(const char* after) {
    malloc_trim(0);
    qCDebug(lcShell, "App: free heap handed back after %s", after);
}

HeapRest::HeapRest(Scheduler& scheduler, std::function<void()> handBack)
    : m_scheduler(scheduler), m_handBack(std::move(handBack)) {}

void HeapRest::setBusy(const void* island, bool busy) {
    const bool wasBusy = !m_busy.empty();
    if (busy)
        m_busy.insert(island);
    else
        m_busy.erase(island);
    if (!m_busy.empty()) {
        m_pending.cancel();
        return;
    }
    if (!wasBusy)
        return;
    m_pending = ScopedTask(m_scheduler, m_scheduler.after(kRest, [this] {
        m_pending = ScopedTask();
        ++m_handedBack;
        m_handBack();
    }));
}

} // namespace nimbrel
