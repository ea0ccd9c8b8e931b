#pragma once

namespace nimbrel {

// Start-up builds much on the heap that is freed again once the first frame is drawn (the
// scene, the shaders, the parsed views); the allocator keeps those pages unless asked.
// Hands the free pages back to the system; run once, after the first frame.
void handBackStartupHeap();

} // namespace nimbrel
