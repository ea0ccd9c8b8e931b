/*
 * Writes real files in a temporary folder and checks what is on disk afterwards: the content, the
 * mode, and above all which files are left. An atomic write fills a temporary and then puts it in
 * the target's place, so each failure is judged by two things, the old file being intact and no
 * temporary remaining. Disk trouble is imitated with a limit on file size. The last test covers
 * temporaries left behind by earlier runs.
 */
#include "platform/Storage/AtomicWrite.h"
#include "platform/Storage/AtomicFile.h"

#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace nimbrel;

namespace {

// A file that cannot be opened reads as empty, so comparing with a known text fails for a missing
// file as well.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes are on disk when this returns, since the QFile is closed as it goes out of scope. A
// failed ASSERT here leaves put() but not the test that called it.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct AtomicWrite : testing::Test {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    // Lists the files of a folder, by default the test's own. Hidden ones are included because a
    // temporary might start with a dot; subfolders are not.
    QStringList entries(const QString& folder = {}) const {
        return QDir(folder.isEmpty() ? dir.path() : folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(AtomicWrite, WritesTheBytesWithTheGivenModeAndNoTemporaryLeft) {
    const QString path = file(QStringLiteral("a.json"));
    // 0640 is neither 0600 nor the common 0644, so a mode left at such a default would be noticed.
    const auto result = writeFileAtomically(path, "{\"k\":1}\n", {.mode = 0640});
    ASSERT_TRUE(result) << result.message();
    EXPECT_EQ(readAll(path), "{\"k\":1}\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a.json")});
}

// A write that the disk refuses part-way must leave the old file and report which step failed.
TEST_F(AtomicWrite, AFullDiskKeepsTheOldFileAndSaysWhatFailed) {
    const QString path = file(QStringLiteral("defaults.json"));
    put(path, "old bytes");
    const QByteArray big(64 * 1024, 'x');
    atomic::WriteResult result;
    {
        // 64 KiB cannot fit under a limit of 4096 bytes, so the write breaks off part-way. The
        // block ends the limit before the checks begin.
        test::FileSizeLimit full(4096);
        result = writeFileAtomically(path, big);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(result.step, "write");
    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(describe(result), QStringLiteral("write: File too large"));
    EXPECT_EQ(readAll(path), "old bytes");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("defaults.json")});
}

TEST_F(AtomicWrite, AMissingFolderFailsAtTheTemporary) {
    // The parent folders are not created for the caller. The temporary belongs next to the target,
    // so making it is the first step to fail.
    const auto result = writeFileAtomically(file(QStringLiteral("no/such/file")), "x");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.step, "create temporary");
    EXPECT_EQ(result.error, ENOENT);
}

// Dotfile managers keep the real folder or file elsewhere and link it in: the links stay.
TEST_F(AtomicWrite, FollowsASymlinkedFolderAndASymlinkedFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("real")), file(QStringLiteral("linked"))));
    ASSERT_TRUE(writeFileAtomically(file(QStringLiteral("linked/x.json")), "through folder"));
    EXPECT_EQ(readAll(file(QStringLiteral("real/x.json"))), "through folder");
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("linked"))).isSymLink());

    // Renaming onto y.json itself would replace the link with a plain file. The link has to be
    // resolved first, so that the new bytes land in real/x.json.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("real/x.json")), file(QStringLiteral("y.json"))));
    ASSERT_TRUE(writeFileAtomically(file(QStringLiteral("y.json")), "through file"));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("y.json"))).isSymLink());
    EXPECT_EQ(readAll(file(QStringLiteral("real/x.json"))), "through file");
    EXPECT_EQ(entries(file(QStringLiteral("real"))), QStringList{QStringLiteral("x.json")});
}

// A folder read as it fills (a queue) sees only whole files: the temporary is made elsewhere.
TEST_F(AtomicWrite, TheTemporaryCanLiveOutsideTheTargetsFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("queue")));
    atomic::WriteOptions options;
    // A rename works only within one file system, so this folder must share one with the target.
    // Here it is the parent of the queue.
    options.temporaryDir = dir.path().toStdString();
    ASSERT_TRUE(writeFileAtomically(file(QStringLiteral("queue/1.json")), "event", options));
    EXPECT_EQ(readAll(file(QStringLiteral("queue/1.json"))), "event");
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();

    atomic::WriteResult result;
    {
        // "event" has 5 bytes, so a limit of 2 stops it part-way. Neither the queue nor the folder
        // of the temporary may keep a trace of 2.json.
        test::FileSizeLimit full(2);
        result = writeFileAtomically(file(QStringLiteral("queue/2.json")), "event", options);
    }
    EXPECT_EQ(result.step, "write");
    EXPECT_EQ(entries(file(QStringLiteral("queue"))), QStringList{QStringLiteral("1.json")});
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

TEST_F(AtomicWrite, RemovesOnlyItsOwnStaleTemporaries) {
    const QString path = file(QStringLiteral("defaults.json"));
    put(path, "keep");
    // One name of the current form, one of the older form with six characters after the dot, and
    // three that must survive. "backup1" comes close to the older form but has seven characters,
    // and the last name belongs to another target.
    for (const char* name :
         {"defaults.json.nbtmp-AbC123", "defaults.json.Xy12Zq", "defaults.json.backup1",
          "defaults.json.corrupt-1700000000", "other.json.nbtmp-AbC123"})
        put(file(QString::fromLatin1(name)), "x");

    EXPECT_EQ(removeStaleTemporaries(path), 1);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("defaults.json.Xy12Zq"))));
    // The count is 1 again because the first call has already removed the other one. The older
    // form could be somebody else's file, so it goes only on request.
    EXPECT_EQ(removeStaleTemporaries(path, /*includeLegacy=*/true), 1);
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("defaults.json"), QStringLiteral("defaults.json.backup1"),
                           QStringLiteral("defaults.json.corrupt-1700000000"),
                           QStringLiteral("other.json.nbtmp-AbC123")}));
}

} // namespace
