#include "app/Shell/HeapTrim.h"

#include "app/Shell/ShellLog.h"

#include <malloc.h>

namespace nimbrel {

void limitHeapArenas() {
    // One heap for every thread. The island's other threads allocate seldom, and what the
    // start-up ran beside the main thread (the text tables, the game's catalogues) no longer
    // runs before the first frame, so they hardly ever wait for one another. With a second
    // heap, whichever thread it fell to (the QML loader's, in some starts) left it holding
    // 2 to 5 MB more from start to start.
    mallopt(M_ARENA_MAX, 1);
    // Blocks of 4 MB and more are mapped on their own and go back to the system as soon as
    // they are freed. Left to itself the allocator raises this limit to the largest block
    // freed so far, so after one huge message (a player's 10 MB title arrives over D-Bus)
    // later ones land in the heap, and the process keeps their pages: with a player that
    // sends such texts, 80 MB held for good instead of 27 MB.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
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
