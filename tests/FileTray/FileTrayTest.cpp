// The tray model: order and duplicates, selection, single and batch uploads with their
// links on the pasteboard, and uploads that end because their file left the tray.
#include "app/FileTray/FileTray.h"
#include "platform/Pasteboard/FakePasteboard.h"
#include "tests/support/FakeUploader.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace nimbrel {
// Lets GoogleTest print a status in words when a check fails. It must stand in the namespace of
// UploadStatus, since it is found through its argument's type.
void PrintTo(const UploadStatus& status, std::ostream* os) {
    // Indexed by the number of the kind, so the order here must follow the enum's.
    static const char* const kinds[] = {"idle", "uploading", "done", "failed"};
    *os << kinds[int(status.kind)];
    if (status.isDone())
        *os << "(" << status.link.toStdString() << ")";
}
} // namespace nimbrel

namespace nimbrel::test {
namespace {

// Makes a local file URL from a bare name. The tests here create no such file: they work on names
// and URLs alone.
QUrl file(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/tmp/tray/") + QString::fromUtf8(name));
}

class FileTrayTest : public ::testing::Test {
protected:
    FakeUploader uploader;
    FakePasteboard pasteboard;
    // Declared last, so the tray goes first and can still reach the uploader and the pasteboard
    // while it is destroyed.
    FileTray tray{&uploader, &pasteboard};
};

TEST_F(FileTrayTest, AddKeepsOrderAndDropsDuplicatesAndNonFiles) {
    QSignalSpy changed(&tray, &FileTray::filesChanged);
    // Four URLs leave two files: the second a.png is a duplicate within the same call, and the web
    // address is not a local file.
    tray.add({file("a.png"), file("b.txt"), file("a.png"), QUrl("https://example.org/c.png")});
    EXPECT_EQ(tray.files(), (QList<QUrl>{file("a.png"), file("b.txt")}));
    tray.add({file("b.txt"), file("c.pdf")});
    EXPECT_EQ(tray.files(), (QList<QUrl>{file("a.png"), file("b.txt"), file("c.pdf")}));
    // The third call adds nothing, so three calls give two signals.
    tray.add({file("a.png")});
    EXPECT_EQ(changed.count(), 2) << "adding only known files announces nothing";
}

// The selection is a set of its own, and the tray's order is applied when it is read: c then a
// were toggled, but a then c come back.
TEST_F(FileTrayTest, SelectionFollowsTrayOrderAndRemovals) {
    tray.add({file("a.png"), file("b.txt"), file("c.jpg")});
    tray.toggleSelect(file("c.jpg"));
    tray.toggleSelect(file("a.png"));
    tray.toggleSelect(file("gone.png")); // selected, but not in the tray
    EXPECT_EQ(tray.selectedOrdered(), (QList<QUrl>{file("a.png"), file("c.jpg")}));
    // Toggled off again, so that the stray URL does not count in the checks that follow.
    tray.toggleSelect(file("gone.png"));
    EXPECT_FALSE(tray.allSelected());
    tray.toggleSelect(file("a.png"));
    EXPECT_EQ(tray.selectedOrdered(), (QList<QUrl>{file("c.jpg")}));

    tray.selectAll();
    EXPECT_TRUE(tray.allSelected());
    EXPECT_EQ(tray.selectionCount(), 3);
    tray.removeSelected();
    EXPECT_TRUE(tray.files().isEmpty());
    EXPECT_EQ(tray.selectionCount(), 0);
    EXPECT_FALSE(tray.allSelected()) << "an empty tray is never all selected";
}

// An image is told by its extension, whatever its case. The first check has b.PNG in the tray but
// unselected, so its presence alone is not enough.
TEST_F(FileTrayTest, SelectionHasImageOnlyForSelectedImagesInTheTray) {
    tray.add({file("a.txt"), file("b.PNG"), file("noext")});
    EXPECT_FALSE(tray.selectionHasImage());
    tray.toggleSelect(file("a.txt"));
    tray.toggleSelect(file("noext"));
    EXPECT_FALSE(tray.selectionHasImage());
    tray.toggleSelect(file("b.PNG"));
    EXPECT_TRUE(tray.selectionHasImage());
}

TEST_F(FileTrayTest, SingleUploadCopiesItsLinkAndSecondCallsOnlyCopyAgain) {
    tray.add({file("a.png"), file("doc.pdf")});
    // A file that is no image is turned away before the uploader is called, and its status stays
    // idle.
    tray.upload(file("doc.pdf"));
    EXPECT_TRUE(uploader.calls.empty()) << "no image, no upload";
    EXPECT_EQ(tray.uploadStatus(file("doc.pdf")), UploadStatus::idle());

    tray.upload(file("a.png"));
    tray.upload(file("a.png"));
    ASSERT_EQ(uploader.calls.size(), 1u) << "nothing more while it uploads";
    EXPECT_EQ(uploader.calls[0].path, "/tmp/tray/a.png");
    EXPECT_EQ(tray.uploadStatus(file("a.png")), UploadStatus::uploading());

    // The number is the position in uploader.calls. The fake answers only when told to, so the
    // state in between can be checked.
    uploader.succeed(0, "https://files.example/a1.png");
    EXPECT_EQ(tray.uploadStatus(file("a.png")), UploadStatus::done("https://files.example/a1.png"));
    EXPECT_EQ(pasteboard.text(), "https://files.example/a1.png");

    // Replaces the link first, so that finding it again proves a new write and not a leftover of
    // the old one.
    pasteboard.copyText("something else");
    tray.upload(file("a.png"));
    EXPECT_EQ(uploader.calls.size(), 1u);
    EXPECT_EQ(pasteboard.text(), "https://files.example/a1.png") << "the stored link, again";
}

// Failed is not a final state: unlike an uploading or a done file, a failed one starts a new
// request when upload() is called again.
TEST_F(FileTrayTest, FailedUploadMarksTheFileAndLeavesThePasteboard) {
    tray.add({file("a.png")});
    pasteboard.copyText("kept");
    tray.upload(file("a.png"));
    uploader.fail(0, 503);
    EXPECT_EQ(tray.uploadStatus(file("a.png")), UploadStatus::failed());
    EXPECT_EQ(pasteboard.text(), "kept");
    tray.upload(file("a.png"));
    EXPECT_EQ(uploader.calls.size(), 2u) << "a failed file can be uploaded again";
}

// Batches: files strictly one after another in tray order, links joined by line feeds.
struct BatchCase {
    const char* name;
    QList<QUrl> selected;
    // Null when the row needs no preparation.
    std::function<void(FileTray&, FakeUploader&)> before; // state before the batch
    // Answer i goes to the batch's request i; an empty one stands for failure.
    std::vector<std::optional<QString>> answers;          // per request: link, or failure
    // Only the paths of the batch itself, without those sent by the preparation.
    QStringList sent;
    // Empty when the pasteboard must still hold the text put there just before the batch.
    std::optional<QString> pasteboard;
};

class FileTrayBatch : public FileTrayTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(FileTrayBatch, UploadsInOrderAndCopiesTheLinks) {
    const BatchCase& c = GetParam();
    tray.add({file("a.png"), file("b.jpg"), file("notes.txt"), file("c.gif")});
    if (c.before)
        c.before(tray, uploader);
    // Requests made by the preparation come first in the fake's list, so the batch's own are
    // counted from here. For the done file first is 1: answer 0 goes to call 1, and mid(1) drops
    // the earlier path.
    const std::size_t first = uploader.calls.size();
    // Set after the preparation, whose upload has put its own link on the pasteboard; otherwise an
    // untouched pasteboard could not be told apart.
    pasteboard.copyText("before");
    // A QSet has no order, so the order of the requests can come only from the tray.
    tray.setSelection(QSet<QUrl>(c.selected.cbegin(), c.selected.cend()));
    tray.uploadSelected();
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        // Checked before each answer: the next request must start from within the previous answer,
        // as no event loop runs here. An assertion, because answering a request that was not made
        // would be meaningless.
        ASSERT_EQ(uploader.running(), 1) << "one request at a time, step " << i;
        if (c.answers[i])
            uploader.succeed(first + i, *c.answers[i]);
        else
            uploader.fail(first + i);
    }
    EXPECT_EQ(uploader.running(), 0);
    QStringList sent = uploader.paths().mid(qsizetype(first));
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(pasteboard.text(), c.pasteboard.value_or("before"));
    EXPECT_EQ(tray.selectionCount(), c.selected.size()) << "the selection stays";
}

// Each row works on a.png, b.jpg, notes.txt, c.gif. A failed file leaves no empty line: L1,
// failure, L3 gives "L1\nL3". A done file sends nothing but adds its stored link at its place in
// the tray, so A comes before B.
const BatchCase kBatches[] = {
    {"three images in tray order",
     {file("c.gif"), file("a.png"), file("b.jpg")},
     nullptr,
     {"L1", "L2", "L3"},
     {"/tmp/tray/a.png", "/tmp/tray/b.jpg", "/tmp/tray/c.gif"},
     QString("L1\nL2\nL3")},
    {"a failed middle file: the others",
     {file("a.png"), file("b.jpg"), file("c.gif")},
     nullptr,
     {"L1", std::nullopt, "L3"},
     {"/tmp/tray/a.png", "/tmp/tray/b.jpg", "/tmp/tray/c.gif"},
     QString("L1\nL3")},
    {"all failed: pasteboard untouched",
     {file("a.png"), file("b.jpg")},
     nullptr,
     {std::nullopt, std::nullopt},
     {"/tmp/tray/a.png", "/tmp/tray/b.jpg"},
     std::nullopt},
    {"a done file is not sent again",
     {file("a.png"), file("b.jpg")},
     [](FileTray& t, FakeUploader& u) {
         t.upload(file("a.png"));
         // Answered here, since a request still open would make two running once the batch starts.
         u.succeed(0, "A");
     },
     {"B"},
     {"/tmp/tray/b.jpg"},
     QString("A\nB")},
    {"non-images are left out",
     {file("notes.txt"), file("b.jpg")},
     nullptr,
     {"B"},
     {"/tmp/tray/b.jpg"},
     QString("B")},
    {"only non-images: nothing at all", {file("notes.txt")}, nullptr, {}, {}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, FileTrayBatch, ::testing::ValuesIn(kBatches), [](const auto& info) {
    // The name becomes part of the test's name, where only letters, digits and underscores are
    // allowed: "all failed: pasteboard untouched" turns into all_failed__pasteboard_untouched.
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The status also covers files still waiting for their turn: two are marked as uploading while a
// single request runs.
TEST_F(FileTrayTest, BatchMarksItsImagesUploadingAtOnce) {
    tray.add({file("a.png"), file("b.jpg")});
    tray.selectAll();
    tray.uploadSelected();
    EXPECT_EQ(tray.uploadStatus(file("a.png")), UploadStatus::uploading());
    EXPECT_EQ(tray.uploadStatus(file("b.jpg")), UploadStatus::uploading());
    EXPECT_EQ(uploader.running(), 1);
}

// Removal forgets the status as well as the request, so the same URL added later starts as idle.
// The count of writes stays 0 although copyText was called: it counts the tray's writes, not
// copies by others.
TEST_F(FileTrayTest, RemovingAFileCancelsItsUploadWithoutTrace) {
    tray.add({file("a.png"), file("b.jpg")});
    pasteboard.copyText("mine");
    tray.upload(file("a.png"));
    tray.remove(file("a.png"));
    EXPECT_EQ(uploader.cancelledCount(), 1);
    EXPECT_FALSE(tray.uploads().contains(file("a.png")));
    tray.add({file("a.png")});
    EXPECT_EQ(tray.uploadStatus(file("a.png")), UploadStatus::idle()) << "added again: fresh";
    EXPECT_EQ(pasteboard.text(), "mine");
    EXPECT_EQ(pasteboard.writes, 0);
}

TEST_F(FileTrayTest, RemovingTheCurrentFileOfABatchMovesItOn) {
    tray.add({file("a.png"), file("b.jpg"), file("c.gif")});
    tray.selectAll();
    tray.uploadSelected();
    tray.remove(file("a.png"));
    // Cancelling the request for a.png starts the one for b.jpg from within remove(), before any
    // answer is given.
    ASSERT_EQ(uploader.calls.size(), 2u);
    EXPECT_TRUE(uploader.calls[0].cancelled);
    EXPECT_EQ(uploader.calls[1].path, "/tmp/tray/b.jpg");
    tray.remove(file("c.gif")); // not reached yet: skipped later
    // With c.gif gone no third request follows, so this answer ends the batch and its one link is
    // written.
    uploader.succeed(1, "B");
    EXPECT_EQ(uploader.calls.size(), 2u);
    EXPECT_EQ(pasteboard.text(), "B");
}

// Differs from removing the files one by one, where the batch would move on: here both leave
// together, so cancelling a.png must not start b.jpg. The single call shows that it never did.
TEST_F(FileTrayTest, RemovingTheSelectionCancelsItsBatch) {
    tray.add({file("a.png"), file("b.jpg"), file("keep.png")});
    tray.toggleSelect(file("b.jpg"));
    tray.toggleSelect(file("a.png"));
    tray.uploadSelected();
    tray.removeSelected();
    EXPECT_EQ(uploader.running(), 0) << "no file of the removed selection goes on uploading";
    EXPECT_EQ(uploader.calls.size(), 1u);
    EXPECT_EQ(tray.files(), (QList<QUrl>{file("keep.png")}));
    EXPECT_EQ(pasteboard.writes, 0);
}

TEST_F(FileTrayTest, ClearingCancelsEverythingAndWritesNoLink) {
    tray.add({file("a.png"), file("b.jpg"), file("c.gif")});
    tray.upload(file("c.gif"));
    tray.toggleSelect(file("a.png"));
    tray.toggleSelect(file("b.jpg"));
    tray.uploadSelected();
    // One request for c.gif and one for the batch: batch files wait for each other, but not for an
    // upload started singly.
    ASSERT_EQ(uploader.running(), 2);
    tray.clear();
    EXPECT_EQ(uploader.running(), 0);
    EXPECT_TRUE(tray.files().isEmpty());
    EXPECT_TRUE(tray.uploads().isEmpty());
    EXPECT_EQ(tray.selectionCount(), 0);
    EXPECT_EQ(pasteboard.writes, 0);
    EXPECT_EQ(uploader.calls.size(), 2u) << "the batch did not go on to its next file";
}

TEST_F(FileTrayTest, DestroyingTheTrayStopsItsUploads) {
    // Lives outside the block, so that its requests can be counted after the tray is gone.
    FakeUploader local;
    {
        FileTray doomed(&local, &pasteboard);
        doomed.add({file("a.png"), file("b.jpg")});
        doomed.upload(file("a.png"));
        doomed.selectAll();
        doomed.uploadSelected();
    }
    EXPECT_EQ(local.running(), 0);
}

TEST_F(FileTrayTest, CardsModelFollowsFilesSelectionHoverAndUploads) {
    QAbstractItemModel& cards = *tray.cards();
    // Checks the model's signals against its contents at each change and aborts on a mismatch, so
    // it must be attached before the first row appears.
    QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Looks a role up by its name, as views written in QML do. A name the model does not have
    // gives role 0, the display role.
    auto role = [&cards](int row, const char* name) {
        const int r = cards.roleNames().key(name);
        return cards.data(cards.index(row, 0), r);
    };
    tray.add({file("a.png"), file("b.txt")});
    ASSERT_EQ(cards.rowCount(), 2);
    EXPECT_EQ(role(1, "fileName").toString(), "b.txt");
    EXPECT_TRUE(role(0, "image").toBool());
    EXPECT_FALSE(role(1, "image").toBool());

    // Created after the first add, so it counts only changes to existing rows: selection, hover,
    // start and end of the upload, at least one signal for each.
    QSignalSpy data(&cards, &QAbstractItemModel::dataChanged);
    tray.toggleSelect(file("b.txt"));
    EXPECT_TRUE(role(1, "selected").toBool());
    tray.setHoveredUrl(file("a.png"));
    EXPECT_TRUE(role(0, "hovered").toBool());
    tray.upload(file("a.png"));
    EXPECT_TRUE(role(0, "uploading").toBool());
    uploader.succeed(0, "https://l.example/a");
    EXPECT_TRUE(role(0, "uploaded").toBool());
    EXPECT_EQ(role(0, "link").toString(), "https://l.example/a");
    EXPECT_GE(data.count(), 4);

    // An append and a removal at the front, so that the remaining rows have to move up: b.txt goes
    // from row 1 to row 0.
    tray.add({file("c.gif")});
    tray.remove(file("a.png"));
    ASSERT_EQ(cards.rowCount(), 2);
    EXPECT_EQ(role(0, "fileName").toString(), "b.txt");
    EXPECT_EQ(role(1, "fileName").toString(), "c.gif");
    tray.clear();
    EXPECT_EQ(cards.rowCount(), 0);
}

// Four calls, two changes: none to a.png, then a.png to none. The repeated URL and the empty one
// after nullopt match what is already set.
TEST_F(FileTrayTest, HoverIsWrittenOnlyWhenItChanges) {
    QSignalSpy hovered(&tray, &FileTray::hoveredUrlChanged);
    tray.setHoveredUrl(file("a.png"));
    tray.setHoveredUrl(file("a.png"));
    tray.setHoveredUrl(std::nullopt);
    tray.setHoveredUrl(QUrl()); // an empty URL is none
    EXPECT_EQ(hovered.count(), 2);
}

} // namespace
} // namespace nimbrel::test
