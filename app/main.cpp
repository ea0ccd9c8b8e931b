// The process entry. It is deliberately free of Qt: the coding agents run this program on
// every tool call, and a normal start loads the application library only when needed.
#include "EntryLoader.h"
#include "EntryUsage.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (nimbrel::entry::isHookInvocation(argc, argv))
        return nimbrel::entry::runHook(argc, argv);
    // Answered here, without loading the application: works with or without a display.
    if (nimbrel::entry::isHelpInvocation(argc, argv)) {
        std::fputs(nimbrel::entry::usageText().c_str(), stdout);
        return 0;
    }
    return nimbrel::entry::runApplication(argc, argv);
}
