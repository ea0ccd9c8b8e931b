// The heap the text tables take: all ten languages held at once (groups and merged table, as
// the program once kept them) beside what the program holds now, the interface language and
// the fall-back (Vietnamese), each packed in one table of its own, and the time a language
// takes to load.
#include "app/Localization/L10n.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>

namespace {

// Bytes of the heap in use (one heap for every thread: see main()).
long long heapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

void print(const char* what, long long bytes) {
    std::printf("L10n memory: %-44s %8.1f KiB\n", what, double(bytes) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    // A table may load on a worker thread (a change of language starts one), whose heap
    // mallinfo2() would not count: every thread shares the main heap here.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication app(argc, argv);
    using namespace nimbrel;
    // Qt's own first-use allocations (the resource tree, codecs) out of the figures.
    (void)L10n::bundledGroups();

    const long long before = heapInUse();
    {
        const QList<TextGroup> groups = L10n::bundledGroups();
        const TextTable all = TextTable::merged(groups);
        print("all ten languages (groups + merged table)", heapInUse() - before);
    }

    const long long empty = heapInUse();
    QElapsedTimer timer;
    timer.start();
    setCurrentAppLang(AppLang::en);
    (void)L(QStringLiteral("common.cancel"));
    const qint64 firstLoad = timer.elapsed();
    print("held: English + Vietnamese", heapInUse() - empty);

    timer.restart();
    setCurrentAppLang(AppLang::ja);
    (void)L(QStringLiteral("common.cancel"));
    const qint64 switchLoad = timer.elapsed();
    print("held: Japanese + Vietnamese (after a change)", heapInUse() - empty);

    setCurrentAppLang(AppLang::vi);
    (void)L(QStringLiteral("common.cancel"));
    print("held: Vietnamese alone", heapInUse() - empty);

    std::printf("L10n memory: loading Vietnamese + English took %lld ms, a change to "
                "Japanese %lld ms\n",
                static_cast<long long>(firstLoad), static_cast<long long>(switchLoad));
    return 0;
}
