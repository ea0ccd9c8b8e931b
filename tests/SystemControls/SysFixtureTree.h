/*
 * Lays out a temporary folder like the root of a Linux system, so code that reads /proc and /sys
 * can be run on numbers a test picks. cpu, net and memory format their arguments into kernel text
 * and hand it to write, which replaces the file. A test passes root() to the reader, and the
 * folder goes away with the object.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nimbrel::test {

// A throw-away tree standing for "/" with the kernel files a test writes into it.
class SysFixtureTree {
public:
    QString root() const { return m_dir.path(); }

    // A failed ASSERT leaves just this function, and the calling test runs on. Truncate keeps a
    // longer earlier text from leaving its tail behind.
    void write(const QString& relative, const QByteArray& text) {
        const QString path = m_dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    }
    void remove(const QString& relative) { QFile::remove(m_dir.filePath(relative)); }

    void cpu(quint64 user, quint64 system, quint64 idle, quint64 iowait = 0) {
        write(QStringLiteral("proc/stat"),
              QStringLiteral("cpu  %1 0 %2 %3 %4 0 0 0 0 0\ncpu0 1 0 1 1 0 0 0 0 0 0\n")
                  .arg(user)
                  .arg(system)
                  .arg(idle)
                  .arg(iowait)
                  .toUtf8());
    }
    // wlan0 is fixed, so the totals without loopback are rx + 1000 and tx + 2000, and it cancels
    // out in differences.
    void net(quint64 rx, quint64 tx, quint64 loopback = 5'000'000) {
        write(QStringLiteral("proc/net/dev"),
              QStringLiteral(
                  "Inter-|   Receive                                                |  Transmit\n"
                  " face |bytes    packets errs drop fifo frame compressed multicast|bytes    "
                  "packets errs drop fifo colls carrier compressed\n"
                  "    lo: %3 10 0 0 0 0 0 0 %3 10 0 0 0 0 0 0\n"
                  "  eth0: %1 20 0 0 0 0 0 0 %2 30 0 0 0 0 0 0\n"
                  "wlan0: 1000 5 0 0 0 0 0 0 2000 5 0 0 0 0 0 0\n")
                  .arg(rx)
                  .arg(tx)
                  .arg(loopback)
                  .toUtf8());
    }
    void memory(quint64 totalKb, quint64 availableKb) {
        write(QStringLiteral("proc/meminfo"),
              QStringLiteral("MemTotal:       %1 kB\nMemFree:          1000 kB\n"
                             "MemAvailable:   %2 kB\nBuffers:  10 kB\n")
                  .arg(totalKb)
                  .arg(availableKb)
                  .toUtf8());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace nimbrel::test
