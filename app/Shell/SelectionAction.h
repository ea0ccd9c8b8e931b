#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QString>

namespace nimbrel {

class Pasteboard;

// The text the user has selected, taken for the selection hot key. The selection is read
// as it stands (X11's PRIMARY): no copy keystroke is ever sent to the application in front,
// since a Ctrl+C in a terminal stops the program running there. Without a selection, the
// clipboard counts only when it changes within a short wait after the press; an older
// clipboard text (perhaps a password) is never handed on, nor text marked secret.
//
// textSelected() carries the text trimmed of blanks at both ends and cut to kMaxChars; when
// nothing new was selected it is not emitted at all. Main thread only.
class SelectionAction final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 5000;
    static constexpr std::chrono::milliseconds kPollInterval{15};
    static constexpr std::chrono::milliseconds kWait{250};

    SelectionAction(Pasteboard* pasteboard, Scheduler& scheduler, QObject* parent = nullptr);

    // Takes the selection now; a take still waiting for the clipboard is given up.
    void trigger();
    bool waiting() const { return m_poll.isPending(); }

signals:
    void textSelected(const QString& text);

private:
    void deliver(const QString& text);
    void poll();

    Pasteboard* m_pasteboard;
    Scheduler& m_scheduler;
    ScopedTask m_poll;
    qint64 m_countAtPress = 0;
    std::chrono::milliseconds m_waited{0};
};

} // namespace nimbrel
