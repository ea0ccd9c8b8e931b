#include "app/Shell/HeapTrim.h"

#include "app/Shell/ShellLog.h"

#include <malloc.h>

namespace nimbrel {

void handBackStartupHeap() {
    malloc_trim(0);
    qCDebug(lcShell, "App: start-up heap handed back");
}

} // namespace nimbrel
