#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

namespace nimbrel::test {

// Real pointer input for tests on an X display, through xdotool (XTEST). Each call runs
// to completion before it returns, without turning the Qt event loop, so the events it
// causes wait in their sockets until the test lets the loop run.
class XdoTool {
public:
    // Empty when xdotool is not installed.
    static QString path() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

    static bool run(const QStringList& arguments) {
        QProcess process;
        process.start(path(), arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    // Places the pointer at a root-window position (device pixels) and waits until the
    // server has it there. XTEST's absolute motion makes no XInput2 raw event, so a monitor
    // of raw events does not see this move: use it to set a scene up.
    static bool placeAt(int x, int y) {
        // Not "mousemove --sync": it waits for a motion that never comes when the pointer
        // is already there.
        if (!run({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}))
            return false;
        return waitUntilAt(QPoint(x, y));
    }

    // Waits, without turning the Qt event loop, until the server has the pointer at `at`
    // (device pixels): then it has handled every motion sent before, and the events they
    // made are on their way to their clients. False after 10 s.
    static bool waitUntilAt(QPoint at) {
        QElapsedTimer waited;
        waited.start();
        while (location() != at) {
            if (waited.elapsed() > 10000)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // The pointer's root-window position, as the server has it now.
    static QPoint location() {
        QProcess process;
        process.start(path(), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
        if (!process.waitForFinished(10000))
            return QPoint(-1, -1);
        QPoint at(-1, -1);
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.startsWith("X="))
                at.setX(line.mid(2).toInt());
            else if (line.startsWith("Y="))
                at.setY(line.mid(2).toInt());
        }
        return at;
    }

    // Moves the pointer by device pixels as a mouse does: relative motion, which makes the
    // same raw events a physical mouse makes.
    static bool moveBy(int dx, int dy) {
        return run({QStringLiteral("mousemove_relative"), QStringLiteral("--sync"),
                    QStringLiteral("--"), QString::number(dx), QString::number(dy)});
    }
};

} // namespace nimbrel::test
