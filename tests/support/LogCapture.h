#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace nimbrel::test {

struct CapturedMessage {
    QtMsgType type;
    QString category;
    QString text;
};

// Records the log messages of some categories while it lives (from any thread), and still
// passes every message on to the handler that was there before.
class LogCapture {
public:
    // Categories match by name or name prefix ("qt.quick" matches "qt.quick.items"); an
    // empty list watches every category. Messages below `minimum` are ignored.
    explicit LogCapture(QStringList categories, QtMsgType minimum = QtWarningMsg);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<CapturedMessage> messages() const;
    QList<CapturedMessage> take();
    // The texts of the recorded messages, in order.
    QStringList texts() const;
    // How many recorded messages contain `text`.
    int count(const QString& text) const;

    // Called by the process-wide handler.
    void offer(QtMsgType type, const char* category, const QString& text);

private:
    QStringList m_categories;
    QtMsgType m_minimum;
    QList<CapturedMessage> m_messages; // guarded by the handler's mutex
};

} // namespace nimbrel::test
