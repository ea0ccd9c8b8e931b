// The clipboard history: what is recorded, merged, trimmed and skipped, switching it on and
// off, and the panel's copy back with its flash.
#include "app/FileTray/ClipboardStore.h"
#include "app/FileTray/ClipboardPanelModel.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;

// Starts each test with an enabled store and a pasteboard that announces a copy from within the
// copy call, so the history can be checked on the next line without running an event loop.
class ClipboardStoreTest : public ::testing::Test {
protected:
    ClipboardStoreTest() {
        pasteboard.announceAtOnce = true;
        store.setEnabled(true);
    }
    FakePasteboard pasteboard;
    // Declared after the pasteboard it points to, so it is destroyed first.
    ClipboardStore store{&pasteboard};
};

// Copies made by other applications, and the history they leave.
struct HistoryCase {
    const char* name;
    // Set before the first copy; may be zero or negative.
    int maxItems;
    std::vector<QString> copies;
    // Newest first, compared with order and exact spelling.
    QStringList history;
};

class ClipboardHistory : public ClipboardStoreTest,
                         public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(ClipboardHistory, Records) {
    const HistoryCase& c = GetParam();
    store.setMaxItems(c.maxItems);
    for (const QString& text : c.copies)
        pasteboard.copyText(text);
    EXPECT_EQ(store.items(), c.history);
}

// Each row starts from an empty history. In the accent row the first and third text differ in code
// points but are canonically equal: they merge into one entry, which moves to the front and takes
// the spelling of the newer copy. Spaces do count, so "a" and " a\n" stay two entries.
const HistoryCase kHistories[] = {
    {"newest first", 50, {"one", "two", "three"}, {"three", "two", "one"}},
    {"a repeat moves to the front", 50, {"a", "b", "a"}, {"a", "b"}},
    {"composed and decomposed accents are one entry",
     50,
     {QStringLiteral("Vi\u1EC7t"), "x", QStringLiteral("Vie\u0323\u0302t")},
     {QStringLiteral("Vie\u0323\u0302t"), "x"}},
    {"blank texts are skipped", 50, {"a", "  \n\t ", ""}, {"a"}},
    {"spaces around make another entry", 50, {"a", " a\n"}, {" a\n", "a"}},
    {"the maximum drops the oldest", 2, {"a", "b", "c"}, {"c", "b"}},
    {"a repeat at the maximum drops nothing", 2, {"a", "b", "a"}, {"a", "b"}},
    {"zero keeps nothing", 0, {"a", "b"}, {}},
    {"negative counts as zero", -5, {"a"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, ClipboardHistory, ::testing::ValuesIn(kHistories),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite. "newest first" becomes newest_first. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The first copy shows that the store is recording; each later one has a single reason to be
// skipped. The last is one character over the limit, the shortest text that is too long.
TEST_F(ClipboardStoreTest, SkipsSecretsNonTextAndHugeTexts) {
    pasteboard.copyText("visible");
    pasteboard.copyText("hunter2", /*concealed=*/true);
    pasteboard.copyOther();
    pasteboard.copyPng("\x89PNG");
    pasteboard.copyText(QString(ClipboardStore::kMaxEntryChars + 1, QLatin1Char('x')));
    EXPECT_EQ(store.items(), QStringList{"visible"});
}

// Trimming deletes entries and does not merely hide them: d, c, b, a becomes d, c at a maximum of
// 2, and a maximum of 10 finds nothing left to show.
TEST_F(ClipboardStoreTest, LoweringTheMaximumTrimsAtOnceAndRaisingBringsNothingBack) {
    for (const char* text : {"a", "b", "c", "d"})
        pasteboard.copyText(text);
    store.setMaxItems(2);
    EXPECT_EQ(store.items(), (QStringList{"d", "c"}));
    store.setMaxItems(10);
    EXPECT_EQ(store.items(), (QStringList{"d", "c"}));
}

TEST_F(ClipboardStoreTest, OffEmptiesAndOnIgnoresWhatIsThere) {
    pasteboard.copyText("a");
    store.setEnabled(false);
    EXPECT_TRUE(store.items().isEmpty());
    pasteboard.copyText("while off");
    EXPECT_TRUE(store.items().isEmpty());
    store.setEnabled(true);
    // Polling by hand gives the store every chance to pick up "while off"; the copy after it shows
    // that recording does work again.
    store.poll();
    EXPECT_TRUE(store.items().isEmpty()) << "the text present when switched on is not taken";
    pasteboard.copyText("after");
    EXPECT_EQ(store.items(), QStringList{"after"});
}

// Stands outside the fixture because it needs the delayed announcement. By the time the event loop
// runs, the pasteboard holds only "second", so "first" cannot be read any more.
TEST(ClipboardStoreBurst, OnlyTheLastOfSeveralQuickCopiesIsRecorded) {
    FakePasteboard pasteboard; // announces from the event loop, like the real one
    ClipboardStore store(&pasteboard);
    store.setEnabled(true);
    pasteboard.copyText("first");
    pasteboard.copyText("second");
    QCoreApplication::processEvents();
    EXPECT_EQ(store.items(), QStringList{"second"});
}

class ClipboardPanelTest : public ClipboardStoreTest {
protected:
    // The base constructor has already enabled the store, so these copies are recorded and the
    // history reads newest, middle, old text.
    ClipboardPanelTest() {
        panel.setScheduler(scheduler);
        panel.setStore(&store);
        for (const char* text : {"\n\n  old text", "middle", "newest"})
            pasteboard.copyText(text);
    }
    ManualClock clock;
    // Built on the clock, so it must be declared after it; the panel comes last and is destroyed
    // before the scheduler and the store it was given.
    ManualScheduler scheduler{clock};
    ClipboardPanelModel panel;
};

TEST_F(ClipboardPanelTest, CopyBackWritesTheTextAsItIsAndRecordsItOnce) {
    pasteboard.announceAtOnce = false; // as the real one: announced from the event loop
    panel.copyAndFlash("\n\n  old text");
    EXPECT_EQ(pasteboard.text(), "\n\n  old text");
    // The entry has moved to the front before any announcement was delivered, so the copy back
    // records it directly. The announcement that follows must merge with that entry, hence still
    // three.
    EXPECT_EQ(store.items(), (QStringList{"\n\n  old text", "newest", "middle"}));
    QCoreApplication::processEvents(); // the pasteboard's own announcement of our write
    EXPECT_EQ(store.items().first(), "\n\n  old text");
    EXPECT_EQ(store.count(), 3);
    // Only the displayed form loses its leading blank space; the stored and copied text keeps it.
    EXPECT_EQ(ClipboardPanelModel::shown("\n\n  old text"), "old text");
}

// Each copy schedules a clearing 900 ms later that works only on its own text. Copies of "middle"
// at 0 and 500: the clearing at 900 ends the flash early. Then "middle" at 900 and "newest" at
// 1400: the clearing at 1800 finds another text and leaves it, and the one at 2300 ends it.
TEST_F(ClipboardPanelTest, TheFlashEndsNineTenthsOfASecondAfterTheFirstCopy) {
    panel.copyAndFlash("middle");
    scheduler.advance(500ms);
    panel.copyAndFlash("middle");
    scheduler.advance(400ms);
    EXPECT_FALSE(panel.hasCopied()) << "the first copy's clearing ends it";

    panel.copyAndFlash("middle");
    scheduler.advance(500ms);
    panel.copyAndFlash("newest");
    scheduler.advance(400ms);
    EXPECT_EQ(panel.justCopied(), "newest") << "the earlier row's clearing leaves the new flash";
    scheduler.advance(500ms);
    EXPECT_FALSE(panel.hasCopied());
}

// Enter and exit of neighbouring rows may arrive in either order, so an exit counts only if it
// names the row hovered now.
TEST_F(ClipboardPanelTest, ALateExitOfThePreviousRowKeepsTheNewHover) {
    panel.hoverEnter("middle");
    panel.hoverEnter("newest");
    panel.hoverExit("middle");
    EXPECT_EQ(panel.hovered(), "newest");
    panel.hoverExit("newest");
    EXPECT_EQ(panel.hovered(), "");
}

TEST_F(ClipboardPanelTest, RemoveAndClearAll) {
    panel.remove("middle");
    EXPECT_EQ(store.items(), (QStringList{"newest", "\n\n  old text"}));
    panel.clearAll();
    EXPECT_TRUE(store.items().isEmpty());
}

} // namespace
} // namespace nimbrel::test
