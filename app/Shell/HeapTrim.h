#pragma once

#include "platform/Time/Scheduler.h"

#include <chrono>
#include <functional>
#include <set>

namespace nimbrel {

// Keeps the allocator to one heap for the whole process. By default each thread that
// allocates gets a heap of its own (up to eight per core): the QML loader, the start-up's
// workers, D-Bus, the sound servers' and the network's threads each hold a heap's worth of
// pages for a few allocations, and what one thread frees only it reuses. Large blocks (4 MB
// and more) are mapped on their own, so what a huge message needed goes back to the system
// once it is freed. Call first in main, before any thread starts.
void limitHeapArenas();

// Hands the heap's free pages back to the system (the allocator keeps them unless asked).
// Start-up builds much that is freed again once the first frame is drawn (the scene, the
// shaders, the parsed views): run once after the first frame with "start-up".
void handBackHeap(const char* after);

// Opening the island builds and frees much (its panes' views, the shadow layers drawn in
// every frame of the spring, text layouts), which the allocator keeps for reuse. Once every
// island has rested (closed, no peek) for kRest, the free pages are handed back, so a day
// of peeks holds no more than the last one needed. Only after a rest that followed an
// opening: an island that stays closed costs nothing. Main thread only.
class HeapRest {
public:
    static constexpr std::chrono::seconds kRest{10};

    HeapRest(Scheduler& scheduler, std::function<void()> handBack);

    // Follows an island: `busy` while it is open or peeks. Any island busy holds the rest.
    void setBusy(const void* island, bool busy);
    // An island that goes away is no longer busy.
    void forget(const void* island) { setBusy(island, false); }
    bool resting() const { return m_pending.isPending(); }
    int handedBack() const { return m_handedBack; }

private:
    Scheduler& m_scheduler;
    std::function<void()> m_handBack;
    std::set<const void*> m_busy;
    ScopedTask m_pending;
    int m_handedBack = 0;
};

} // namespace nimbrel
