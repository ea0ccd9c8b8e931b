/*
 * Checks the two bounded readers: readWholeFile, which takes a path and gives either a complete
 * file or nothing, and readUpTo, which takes an open device and gives what arrives up to a cap.
 * The fixture writes files into a temporary folder, and the cases place sizes on both sides of the
 * cap. The pipe test reads the same device twice, so it also shows that bytes beyond the cap stay
 * there for the next read.
 */
#include "platform/Storage/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace nimbrel {
namespace {

class BoundedReadTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        // The counter gives every call its own name (f1, f2, ...), so one test can write several
        // files without overwriting.
        const QString path = dir.filePath(QStringLiteral("f%1").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The local QFile closes on return, which flushes the bytes before the caller opens the
        // path.
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(BoundedReadTest, WholeFileWithinTheCapOnly) {
    struct Case {
        qint64 size;
        qint64 cap;
        bool read;
        bool tooLarge;
    };
    const Case cases[] = {
        {0, 10, true, false},          {10, 10, true, false},           {11, 10, false, true},
        {1000, 16 << 20, true, false}, {300000, 16 << 20, true, false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes(c.size, 'x');
        bool tooLarge = false;
        const std::optional<QByteArray> got = readWholeFile(write(bytes), c.cap, &tooLarge);
        EXPECT_EQ(got.has_value(), c.read) << c.size << " of " << c.cap;
        // The flag tells a file over the cap from one that cannot be read; 10 bytes of 10 still
        // fit, 11 do not.
        EXPECT_EQ(tooLarge, c.tooLarge) << c.size << " of " << c.cap;
        if (got) {
            EXPECT_EQ(*got, bytes);
        }
    }
}

TEST_F(BoundedReadTest, MissingFilesAndFoldersAreNotRead) {
    bool tooLarge = false;
    EXPECT_FALSE(readWholeFile(dir.filePath(QStringLiteral("none")), 100, &tooLarge));
    EXPECT_FALSE(readWholeFile(dir.path(), 100, &tooLarge));
    EXPECT_FALSE(tooLarge);
}

// A large cap must not become the bytes' memory: the array held the whole cap before.
TEST_F(BoundedReadTest, HoldsNoMoreThanWhatArrived) {
    const std::optional<QByteArray> got = readWholeFile(write(QByteArray(1000, 'x')), 16 << 20);
    ASSERT_TRUE(got);
    EXPECT_LT(got->capacity(), 8192);
}

// Devices that do not know their size (a pipe here, /proc files alike) are read to their
// end or the cap, whichever comes first.
TEST_F(BoundedReadTest, ReadsDevicesWithoutSizeInChunks) {
    for (const int size : {0, 5, 100000}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const QByteArray bytes(size, 'p');
        // Within the pipe's buffer, written before reading.
        qint64 written = 0;
        while (written < std::min(size, 60000)) {
            const ssize_t n = ::write(fds[1], bytes.constData() + written,
                                      std::min<qint64>(size, 60000) - written);
            ASSERT_GT(n, 0);
            written += n;
        }
        ::close(fds[1]);
        QFile pipe;
        ASSERT_TRUE(pipe.open(fds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        // For size 100000 the pipe holds 60000 bytes: this read takes 1000 and the next takes the
        // other 59000. For size 5 the first read takes all 5 and the second finds the end.
        EXPECT_EQ(readUpTo(pipe, 1000), bytes.left(std::min<qint64>(1000, written)));
        EXPECT_EQ(readUpTo(pipe, 1 << 20).size(), std::max<qint64>(written - 1000, 0));
    }
}

} // namespace
} // namespace nimbrel
