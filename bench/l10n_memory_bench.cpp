// The heap the text tables take: all ten languages parsed from their data files (as the
// program once held them, and as a table built at start-up from them would cost) beside what
// the program holds now: the packed tables compiled in, read in place. Also the time the
// first lookup takes (it opens and checks the pack) and the size of the pack, which is part
// of the program's file-backed, read-only pages, not of its heap.
#include "app/Localization/BundledSources.h"
#include "app/Localization/BundledTexts.h"
#include "app/Localization/L10n.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>

namespace nimbrel::L10n::detail {
extern const std::size_t kBundledPackSize;
} // namespace nimbrel::L10n::detail

namespace {

// Bytes of the heap in use (one heap for every thread: see main()).
long long heapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

void print(const char* what, long long bytes) {
    std::printf("L10n memory: %-48s %8.1f KiB\n", what, double(bytes) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    // mallinfo2() counts the main heap only: every thread shares it here.
    mallopt(M_ARENA_MAX, 1);
    QCoreApplication app(argc, argv);
    using namespace nimbrel;
    // Qt's own first-use allocations (the resource tree, codecs) out of the figures.
    (void)L10n::bundledGroups();

    const long long before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    {
        const QList<TextGroup> groups = L10n::bundledGroups();
        const TextTable all = TextTable::merged(groups);
        print("all ten languages parsed (groups + merged table)", heapInUse() - before);
    }
    const qint64 parse = timer.elapsed();

    const long long empty = heapInUse();
    timer.restart();
    setCurrentAppLang(AppLang::en);
    const QString cancel = L(QStringLiteral("common.cancel"));
    const qint64 firstLookup = timer.nsecsElapsed() / 1000;
    print("held: every language, packed and compiled in", heapInUse() - empty);
    setCurrentAppLang(AppLang::ja);
    (void)L(QStringLiteral("common.cancel"));
    print("held after a change to Japanese", heapInUse() - empty);

    std::printf("L10n memory: the compiled-in pack: %.1f KiB of read-only pages\n",
                double(L10n::detail::kBundledPackSize) / 1024.0);
    std::printf("L10n memory: parsing the data files took %lld ms; the first lookup in the "
                "pack %lld µs\n",
                static_cast<long long>(parse), static_cast<long long>(firstLookup));
    return cancel == QStringLiteral("Cancel") ? 0 : 1;
}
