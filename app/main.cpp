// The process entry. It is deliberately free of Qt: the coding agents run this program on
// every tool call, and a normal start loads the application library only when needed.
#include "EntryLoader.h"

int main(int argc, char** argv) {
    if (nimbrel::entry::isHookInvocation(argc, argv))
        return nimbrel::entry::runHook(argc, argv);
    return nimbrel::entry::runApplication(argc, argv);
}
