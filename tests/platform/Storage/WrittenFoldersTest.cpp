// The folders the atomic writer wrote into, listed for the next start, and that start's
// clean-up of the temporaries a killed write left in them.
#include "platform/Storage/WrittenFolders.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/AtomicWrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nimbrel;
using ::testing::UnorderedElementsAreArray;

namespace {

// Canonical paths have their links resolved, so a temporary directory that is itself reached
// through a link still compares equal. The result is empty for a path that does not exist, so the
// folder must be made before this is called.
std::string real(const QString& path) {
    return QFile::encodeName(QFileInfo(path).canonicalFilePath()).toStdString();
}

// The order of the members matters: the initialisers of `data` and `list` use `dir`, so it has to
// be declared first. `data` is created at once because the list file goes into it.
struct WrittenFolders : testing::Test {
    QTemporaryDir dir;
    QString data = folder(QStringLiteral("data"));
    std::string list = QFile::encodeName(data + QStringLiteral("/written-folders")).toStdString();

    // Recording is switched on and off by free functions, not by an object the test owns, so it
    // would outlast this test. It ends here, before `dir` is destroyed.
    ~WrittenFolders() override { atomic::stopRecordingWrittenFolders(); }

    QString folder(const QString& relative) const {
        QDir(dir.path()).mkpath(relative);
        return dir.filePath(relative);
    }
    // The options are a copy, so a caller's `temporaryDir` is kept while `sync` is turned off for
    // every test write. A failed ASSERT leaves only this helper; the calling test is marked failed
    // but runs on.
    static void write(const QString& path, atomic::WriteOptions options = {}) {
        options.sync = false;
        const auto result = writeFileAtomically(path, "x", options);
        ASSERT_TRUE(result) << result.message();
    }
    // A list that cannot be opened and one that is empty both give empty bytes.
    QByteArray listBytes() const {
        QFile f(QString::fromStdString(list));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WrittenFolders, EveryFolderWrittenIntoIsListedForTheNextStart) {
    const QString a = folder(QStringLiteral("a"));
    const QString b = folder(QStringLiteral("b"));
    const QString spool = folder(QStringLiteral("spool"));
    // Only the folder is wanted here, not its path: the write to `spool/queue/1.json` below needs
    // it to exist.
    folder(QStringLiteral("spool/queue"));
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("linked"))));

    write(a + QStringLiteral("/one.json")); // before recording: not listed
    // With no earlier list the answer still holds one folder, the one the list itself lies in. The
    // write to `a` just before has left no trace.
    EXPECT_EQ(atomic::recordWrittenFolders(list), std::vector<std::string>{real(data)});
    write(a + QStringLiteral("/two.json"));
    write(a + QStringLiteral("/three.json"));
    write(b + QStringLiteral("/one.json"));
    // A link is listed as the folder it leads to; a queue's temporaries live beside it.
    write(dir.filePath(QStringLiteral("linked/four.json")));
    atomic::WriteOptions queue;
    // The temporary goes to `spool` while the finished file goes to `spool/queue`. A killed write
    // would leave its remains in `spool`, so that is the folder expected below.
    queue.temporaryDir = QFile::encodeName(spool).toStdString();
    write(spool + QStringLiteral("/queue/1.json"), queue);
    atomic::stopRecordingWrittenFolders();
    // Written after recording stopped, so `later` must be missing from the next list.
    write(folder(QStringLiteral("later")) + QStringLiteral("/x.json"));

    // Starting to record again plays the part of the next start and returns what the last run
    // noted. `a` was written into three times, once through the link, and must appear once: the
    // matcher ignores order but not duplicates.
    EXPECT_THAT(atomic::recordWrittenFolders(list),
                UnorderedElementsAreArray({real(data), real(a), real(b), real(spool)}));
}

TEST_F(WrittenFolders, AnEarlierListIsReadTolerantlyAndStaysBounded) {
    const QString kept = folder(QStringLiteral("kept"));
    const QByteArray keptPath = QFile::encodeName(QFileInfo(kept).canonicalFilePath());
    QFile file(QString::fromStdString(list));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Six lines, of which one folder survives: `kept`, a relative path, a missing folder, `kept`
    // again, a path that exists but is a file (the list itself), and a line that is no path.
    file.write(keptPath + "\nrelative/folder\n/no/such/folder\n" + keptPath + "\n" +
               QFile::encodeName(dir.filePath(QStringLiteral("data/written-folders"))) +
               "\n\x01\x02 not a path\n");
    file.close();
    EXPECT_THAT(atomic::recordWrittenFolders(list),
                UnorderedElementsAreArray({real(kept), real(data)}));
    // The cleaned list is on disk as soon as recording starts, before any further write. The
    // list's own folder is added after the entries that were read.
    EXPECT_EQ(listBytes(), keptPath + "\n" + QFile::encodeName(real(data).c_str()) + "\n")
        << "written back without what it dropped";

    // Past its size the list keeps the folders written into last.
    for (std::size_t i = 0; i < atomic::kMaxWrittenFolders + 3; ++i)
        write(folder(QStringLiteral("many/%1").arg(i)) + QStringLiteral("/f.json"));
    atomic::stopRecordingWrittenFolders();
    // The loop wrote into kMaxWrittenFolders + 3 new folders. With `kept` and `data` that makes
    // five more than fit, so the oldest must go: `kept` is dropped, while the last one, numbered
    // kMaxWrittenFolders + 2, and the list's own folder stay.
    const std::vector<std::string> next = atomic::recordWrittenFolders(list);
    EXPECT_EQ(next.size(), atomic::kMaxWrittenFolders);
    EXPECT_THAT(next, ::testing::Contains(real(data)));
    EXPECT_THAT(next, ::testing::Contains(real(dir.filePath(
                          QStringLiteral("many/%1").arg(atomic::kMaxWrittenFolders + 2)))));
    EXPECT_THAT(next, ::testing::Not(::testing::Contains(real(kept))));
}

// What a kill in the middle of a write leaves, beside what must stay.
TEST_F(WrittenFolders, AStartRemovesOnlyAbandonedTemporaries) {
    const QString game = folder(QStringLiteral("game"));
    // The same `now` stamps the files and is handed to the clean-up, so the ages are exact however
    // slowly the test runs.
    const std::time_t now = std::time(nullptr);
    enum class Kind { file, folder, link, fifo };
    // `old` sets the modification time an hour back instead of to now; `removed` is what the
    // clean-up is expected to do with the entry.
    struct Entry {
        const char* name;
        Kind kind;
        bool old;
        bool removed;
    };
    // A name counts as a temporary when something stands before `.nbtmp-` and exactly six letters
    // or digits follow it. The last five entries each miss that by one detail: nothing in front,
    // five characters, an underscore, seven characters, no marker. The folder, link and fifo have
    // fitting names and are old, so only their kind saves them.
    const Entry entries[] = {
        {"collection.v1.json.nbtmp-a1B2c3", Kind::file, true, true},
        {"defaults.json.nbtmp-ZZZZZZ", Kind::file, true, true},
        {"collection.v1.json", Kind::file, true, false},
        {"notes.txt", Kind::file, true, false},
        // A write in another process that is only starting.
        {"fresh.json.nbtmp-Ab12Cd", Kind::file, false, false},
        {"a.json.nbtmp-Ab12Ce", Kind::folder, true, false},
        {"b.json.nbtmp-Ab12Cf", Kind::link, true, false},
        {"c.json.nbtmp-Ab12Cg", Kind::fifo, true, false},
        {".nbtmp-Ab12Ch", Kind::file, true, false},
        {"d.json.nbtmp-Ab12C", Kind::file, true, false},
        {"e.json.nbtmp-Ab12C_", Kind::file, true, false},
        {"f.json.nbtmp-Ab12Cii", Kind::file, true, false},
        {"g.json.Xy12Zq", Kind::file, true, false},
    };
    // Lies outside the cleaned folder, so its loss could only come from following the link.
    const QString target = folder(QStringLiteral("elsewhere")) + QStringLiteral("/target");
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    for (const Entry& e : entries) {
        const QString path = game + QLatin1Char('/') + QString::fromLatin1(e.name);
        const QByteArray native = QFile::encodeName(path);
        switch (e.kind) {
        case Kind::file:
            ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
            break;
        case Kind::folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Kind::link:
            ASSERT_TRUE(QFile::link(target, path));
            break;
        // Opening a fifo for reading blocks until a writer comes, so a clean-up that opened one
        // carelessly would hang here.
        case Kind::fifo:
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
            break;
        }
        const timespec stamp{e.old ? now - 3600 : now, 0};
        const timespec stamps[2] = {stamp, stamp};
        // Set after creation, which stamps the current time. Without AT_SYMLINK_NOFOLLOW the
        // link's target would be aged and the link itself would stay new.
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), stamps, AT_SYMLINK_NOFOLLOW), 0);
    }
    // A write of this very process still at work holds a lock on its temporary.
    const QString busy = game + QStringLiteral("/busy.json.nbtmp-Ab12Cj");
    // The descriptor stays open until the end of the test, because closing it gives up the lock.
    const int held = ::open(QFile::encodeName(busy).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, not to the process, so a second open in this
    // same process still finds the file locked.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const timespec oldStamps[2] = {{now - 3600, 0}, {now - 3600, 0}};
    // Made old on purpose, so that only the lock can protect it.
    ASSERT_EQ(::futimens(held, oldStamps), 0);
    // Another user's, where this test may make one.
    QString theirs;
    // Giving a file away takes root. For other users `theirs` stays empty and its check below is
    // skipped.
    if (::geteuid() == 0) {
        theirs = game + QStringLiteral("/theirs.json.nbtmp-Ab12Ck");
        const QByteArray native = QFile::encodeName(theirs);
        ASSERT_TRUE(QFile(theirs).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), oldStamps, 0), 0);
    }

    // Two is the number of entries marked `removed`; the locked file and the other user's file
    // must not be counted.
    EXPECT_EQ(atomic::removeStaleTemporariesIn(QFile::encodeName(game).toStdString(), now), 2);
    // exists() follows links, so isSymLink() is asked too: a link then counts as present even if
    // its target were gone.
    for (const Entry& e : entries)
        EXPECT_EQ(QFileInfo::exists(game + QLatin1Char('/') + QString::fromLatin1(e.name)) ||
                      QFileInfo(game + QLatin1Char('/') + QString::fromLatin1(e.name)).isSymLink(),
                  !e.removed)
            << e.name;
    EXPECT_TRUE(QFileInfo::exists(target)) << "a link's target stays";
    EXPECT_TRUE(QFileInfo::exists(busy));
    if (!theirs.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(theirs));
    }

    ::close(held);
    // Closing the descriptor released the lock, so the busy file is now an ordinary stale
    // temporary. It is the only one removed; the other user's file still does not count.
    EXPECT_EQ(atomic::removeStaleTemporariesIn(QFile::encodeName(game).toStdString(), now), 1)
        << "once its writer is gone";
}

} // namespace
