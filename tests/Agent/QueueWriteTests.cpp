// The hook's queue files on a full disk, and the temporaries a killed hook leaves behind.
#include "app/Agent/EventSender.h"

#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

using namespace nimbrel;

namespace {

// A fixed clock reading, passed to the code and used for the file times, so ages do not depend on
// when the test runs.
constexpr EpochSeconds kNow = 1765880000;

struct QueueFiles : testing::Test {
    QTemporaryDir dir;
    std::string queue() const { return dir.path().toStdString() + "/queue"; }
    // Temporaries may begin with a dot, hence QDir::Hidden; QDir::Files leaves out folders, so the
    // queue folder itself does not count as a leftover.
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A file of `age` seconds before kNow.
    void put(const QString& name, double age) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"half");
        f.close();
        // Set after the close, because a write flushed later would move the time again; an age of
        // 3600 gives 1765876400.
        const auto when = static_cast<time_t>(kNow - age);
        const utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }
};

// Nothing half-written may appear in the queue, and nothing may be left beside it.
TEST_F(QueueFiles, AFullDiskQueuesNothingAndLeavesNothing) {
    const std::string line(4096, 'x');
    std::string written;
    {
        // The limit lasts for this block, so that the same 4096-byte write that stops at 100 bytes
        // can succeed afterwards.
        test::FileSizeLimit full(100);
        written = EventSender::writeToQueue(line, queue(), kNow);
    }
    // An empty path stands for a failed write.
    EXPECT_EQ(written, "");
    EXPECT_TRUE(entries(QString::fromStdString(queue())).isEmpty());
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();

    written = EventSender::writeToQueue(line, queue(), kNow);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(written)).size(), 4096);
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << "the temporary was renamed into the queue";
}

TEST_F(QueueFiles, StaleTemporariesGoYoungOnesAndOthersStay) {
    const QString name = QStringLiteral("1765870000-0F8FAD5B-D9CB-469F-A165-70867728950E.json");
    struct Case {
        QString file;
        double age;
        bool removed;
    };
    // Removal takes both a temporary's name built around a full event name and enough age: 10
    // seconds is too young, 3600 old enough. The last entry is a finished event, kept although it
    // is old.
    const Case cases[] = {
        {name + QStringLiteral(".nbtmp-aB3xY9"), 3600, true},
        {QStringLiteral(".queue-") + name + QStringLiteral(".tmp"), 3600, true},
        // Perhaps a hook writing this very moment.
        {QStringLiteral("1765879990-1F8FAD5B-D9CB-469F-A165-70867728950E.json.nbtmp-Qw12Er"), 10,
         false},
        // Not of our making.
        {QStringLiteral("notes.json.nbtmp-aB3xY9"), 3600, false},
        {QStringLiteral(".queue-notes.tmp"), 3600, false},
        {name, 3600, false},
    };
    for (const Case& c : cases)
        put(c.file, c.age);

    EXPECT_EQ(EventSender::removeStaleTemporaries(queue(), kNow), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.file)), !c.removed) << c.file.toStdString();
}

} // namespace
