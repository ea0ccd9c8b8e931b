/*
 * Installs one process-wide Qt message handler while at least one capture lives and offers each
 * message to every live capture, which keeps those that pass its level and category. One mutex
 * guards both the list of captures and their recorded messages.
 */
#include "tests/support/LogCapture.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace nimbrel::test {
namespace {

QMutex& handlerMutex() {
    static QMutex m;
    return m;
}
std::vector<LogCapture*>& activeCollectors() {
    static std::vector<LogCapture*> list;
    return list;
}
QtMessageHandler g_previous = nullptr;

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        // The lock ends with this block, so the previous handler runs without it and may log or
        // read a capture. offer() must not lock again, as the mutex is not recursive.
        const QMutexLocker lock(&handlerMutex());
        for (LogCapture* collector : activeCollectors())
            collector->offer(type, context.category, text);
    }
    if (g_previous) {
        g_previous(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    }
}

// Ranks the types by hand because QtInfoMsg has a higher enum value than QtFatalMsg.
int severity(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return 2;
}

} // namespace

LogCapture::LogCapture(QStringList categories, QtMsgType minimum)
    : m_categories(std::move(categories)), m_minimum(minimum) {
    const QMutexLocker lock(&handlerMutex());
    auto& active = activeCollectors();
    // Only the first capture installs the handler; a second install would store the collecting
    // handler as its own predecessor and make it call itself.
    if (active.empty())
        g_previous = qInstallMessageHandler(collectingHandler);
    active.push_back(this);
}

LogCapture::~LogCapture() {
    const QMutexLocker lock(&handlerMutex());
    auto& active = activeCollectors();
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
    // The last capture to go restores the earlier handler, in whatever order they are destroyed.
    if (active.empty()) {
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
    }
}

void LogCapture::offer(QtMsgType type, const char* category, const QString& text) {
    if (severity(type) < severity(m_minimum))
        return;
    const QString name = QString::fromLatin1(category ? category : "default");
    // The dot keeps "qt.quick" from matching "qt.quickcontrols".
    const bool watched =
        m_categories.isEmpty() ||
        std::any_of(m_categories.cbegin(), m_categories.cend(),
                    [&](const QString& c) { return name == c || name.startsWith(c + u'.'); });
    if (watched)
        m_messages.append({type, name, text});
}

QList<CapturedMessage> LogCapture::messages() const {
    const QMutexLocker lock(&handlerMutex());
    return m_messages;
}

QList<CapturedMessage> LogCapture::take() {
    const QMutexLocker lock(&handlerMutex());
    // Reads and empties in one locked step, so no message is lost in between.
    return std::exchange(m_messages, {});
}

QStringList LogCapture::texts() const {
    const QMutexLocker lock(&handlerMutex());
    QStringList out;
    for (const CapturedMessage& m : m_messages)
        out.append(m.text);
    return out;
}

int LogCapture::count(const QString& text) const {
    const QMutexLocker lock(&handlerMutex());
    return static_cast<int>(
        std::count_if(m_messages.cbegin(), m_messages.cend(),
                      [&](const CapturedMessage& m) { return m.text.contains(text); }));
}

} // namespace nimbrel::test
