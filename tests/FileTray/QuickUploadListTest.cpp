// An island's quick-upload list: progress, the links of a finished list on the pasteboard,
// the automatic close, retries, and uploads that are cancelled when the list goes.
#include "app/FileTray/QuickUploadList.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "platform/Time/ManualScheduler.h"
#include "tests/support/FakeUploader.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace nimbrel::test {
namespace {

using namespace std::chrono_literals;

// Drives the quick-upload list with fakes worked by hand: the test ends uploads itself and moves
// the time itself, so there is no network and no real waiting. Uploads are addressed by their
// place in the uploader's calls, which counts on through retries and new starts, while rows count
// within the present list. A result goes from the uploader into its item. When no upload is left
// running, the links of the finished items go to the pasteboard in row order, and the automatic
// close is armed if nothing failed and a delay above zero was given.
QUrl file(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/tmp/shots/") + QString::fromUtf8(name));
}

class QuickUploadListTest : public ::testing::Test {
protected:
    // Finds the role's number by its name, as a view would address it. A name that is not there
    // gives 0, which is Qt::DisplayRole, so a misspelt name shows up as a wrong text and not as an
    // error.
    QString role(int row, const char* name) const {
        return list.data(list.index(row), list.roleNames().key(name)).toString();
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeUploader uploader;
    FakePasteboard pasteboard;
    bool hovering = false;
    // The list asks this function whenever it needs to know, so a test can change the flag after
    // the list has been built.
    QuickUploadList list{{uploader, &pasteboard, scheduler, [this] {
                              return hovering;
                          }}};
    // Checks the model's signals and indexes at each change and aborts on a contradiction, so
    // every test of this fixture also tests the row handling. It is declared after the list it
    // observes.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(QuickUploadListTest, AnEmptyStartChangesNothing) {
    list.start({file("a.png")}, 4.0);
    uploader.succeed(0, "A");
    ASSERT_TRUE(list.autoClosePending());
    // The delay differs from the first on purpose: had the empty start been taken, the seconds
    // would read 1 or the pending close would be gone.
    list.start({}, 1.0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(list.autoClosePending());
    EXPECT_EQ(list.autoCloseSeconds(), 4.0);
}

TEST_F(QuickUploadListTest, ThreeFilesSecondFailsThenRetrySucceeds) {
    list.start({file("a.png"), file("b.png"), file("c.png")}, 4.0);
    ASSERT_EQ(uploader.running(), 3) << "the uploads run side by side";
    uploader.succeed(0, "A");
    uploader.fail(1);
    EXPECT_EQ(pasteboard.writes, 0) << "the last upload finishes the list";
    uploader.succeed(2, "C");
    EXPECT_EQ(pasteboard.text(), "A\nC");
    EXPECT_FALSE(list.autoClosePending()) << "a failure keeps the list open";
    EXPECT_FALSE(list.allDone());

    // Items are retried by id, not by row.
    list.retry(list.items()[1].id);
    EXPECT_EQ(list.items()[1].status, UploadStatus::uploading());
    EXPECT_EQ(list.items()[1].progress, 0);
    // The retry is the fourth call, hence index 3. Its link still lands between A and C, because
    // the order is that of the rows and not of finishing.
    uploader.succeed(3, "B");
    EXPECT_EQ(pasteboard.text(), "A\nB\nC");
    EXPECT_TRUE(list.allDone());
    EXPECT_TRUE(list.autoClosePending());
}

TEST_F(QuickUploadListTest, AllFailedLeavesThePasteboard) {
    pasteboard.copyText("mine");
    list.start({file("a.png"), file("b.png")}, 4.0);
    uploader.fail(0);
    uploader.fail(1, 404);
    EXPECT_EQ(pasteboard.text(), "mine");
    EXPECT_EQ(role(1, "phase"), "2");
}

TEST_F(QuickUploadListTest, ClosesByItselfAfterTheDelayUnlessThePointerIsOnTheIsland) {
    list.start({file("a.png")}, 4.0);
    uploader.succeed(0, "A");
    hovering = true;
    // The close falls due at 4000 ms, finds the pointer on the island and looks again every 800
    // ms. At 4800 ms it is put off once more, so after the pointer leaves it closes at 5600 ms and
    // not at once.
    scheduler.advance(4000ms);
    EXPECT_EQ(list.count(), 1) << "waits while the pointer is on the island";
    scheduler.advance(800ms);
    EXPECT_EQ(list.count(), 1);
    hovering = false;
    scheduler.advance(799ms);
    EXPECT_EQ(list.count(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(QuickUploadListTest, NoDelayOrZeroNeverCloses) {
    for (const std::optional<double> delay :
         {std::optional<double>(), std::optional<double>(0.0)}) {
        list.start({file("a.png")}, delay);
        // The second round starts over the list of the first, so its upload is the latest call and
        // not call 0.
        uploader.succeed(uploader.calls.size() - 1, "A");
        EXPECT_FALSE(list.autoClosePending());
        scheduler.advance(60s);
        EXPECT_EQ(list.count(), 1);
    }
}

TEST_F(QuickUploadListTest, ClosingCancelsTheUploadsSoNoLateLinkArrives) {
    pasteboard.copyText("mine");
    list.start({file("a.png"), file("b.png")}, 4.0);
    uploader.succeed(0, "A");
    // One link is ready but the list is unfinished, so nothing has been written yet, and ending it
    // must not write the part that is done.
    list.end();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(uploader.running(), 0);
    EXPECT_EQ(pasteboard.text(), "mine");
    EXPECT_FALSE(list.autoCloseSeconds());
}

TEST_F(QuickUploadListTest, ANewStartReplacesTheListAndCancelsItsUploads) {
    list.start({file("old.png")}, std::nullopt);
    list.start({file("new.png")}, std::nullopt);
    EXPECT_TRUE(uploader.calls[0].cancelled);
    // Only the new list's upload is finished, and the single write shows that the cancelled one
    // added nothing.
    uploader.succeed(1, "N");
    EXPECT_EQ(pasteboard.text(), "N");
    EXPECT_EQ(pasteboard.writes, 1);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(role(0, "fileName"), "new.png");
}

TEST_F(QuickUploadListTest, RetryOfADoneItemUploadsAgainAndReplacesItsLink) {
    list.start({file("a.png")}, std::nullopt);
    uploader.succeed(0, "A1");
    list.retry(list.items()[0].id);
    uploader.succeed(1, "A2");
    EXPECT_EQ(list.items()[0].status, UploadStatus::done("A2"));
    EXPECT_EQ(pasteboard.text(), "A2");
    list.retry(QUuid::createUuid()); // unknown: nothing
    EXPECT_EQ(uploader.calls.size(), 2u);
}

TEST_F(QuickUploadListTest, ProgressOnlyRisesAndStopsAtOne) {
    list.start({file("a.png")}, std::nullopt);
    uploader.progress(0, 0.4);
    uploader.progress(0, 0.2); // a report that arrived late
    EXPECT_EQ(list.items()[0].progress, 0.4);
    // Reports above one are cut to 1.0, which keeps the percentage from passing 100.
    uploader.progress(0, 1.7);
    EXPECT_EQ(list.items()[0].progress, 1.0);
    EXPECT_EQ(role(0, "percent"), "100%");
}

TEST(QuickUploadPercent, RoundsHalvesUp) {
    const struct {
        double progress;
        // The value is multiplied by 100 and rounded: 0.424 gives 42.4 and so 42%, while 0.995
        // gives 99.5 and so 100%, before the upload is complete.
        const char* text;
    } cases[] = {{0.0, "0%"},    {0.004, "0%"},   {0.005, "1%"},
                 {0.424, "42%"}, {0.995, "100%"}, {1.0, "100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(QuickUploadList::percentText(c.progress), QString::fromLatin1(c.text))
            << c.progress;
}

} // namespace
} // namespace nimbrel::test
