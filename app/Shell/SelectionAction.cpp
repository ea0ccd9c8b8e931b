/*
 * Turns a hot key press into at most one textSelected(). trigger() delivers a standing selection
 * at once; otherwise it notes the clipboard's change count, and poll() watches that count until it
 * changes or the wait ends.
 */
#include "app/Shell/SelectionAction.h"

#include "platform/Hotkeys/HotkeyLog.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

SelectionAction::SelectionAction(Pasteboard* pasteboard, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_scheduler(scheduler) {}

void SelectionAction::trigger() {
    // A new press ends an earlier wait, so two polls cannot run side by side.
    m_poll.cancel();
    if (!m_pasteboard)
        return;
    const QString selected = m_pasteboard->selectionText().value_or(QString()).trimmed();
    if (!selected.isEmpty()) {
        deliver(selected);
        return;
    }
    m_countAtPress = m_pasteboard->changeCount();
    m_waited = std::chrono::milliseconds(0);
    m_poll = ScopedTask(m_scheduler, m_scheduler.every(kPollInterval, [this] { poll(); }));
}

void SelectionAction::poll() {
    m_waited += kPollInterval;
    const bool changed = m_pasteboard->changeCount() != m_countAtPress;
    // At 15 ms a step the wait ends with the 17th poll: 16 steps make 240, 17 make 255.
    if (!changed && m_waited < kWait)
        return;
    m_poll.cancel();
    // Checked before the text is read, so marked text does not get as far as deliver().
    if (!changed || m_pasteboard->concealed()) {
        qCInfo(lcHotkeys, "Hotkeys: nothing selected");
        return;
    }
    deliver(m_pasteboard->text().value_or(QString()).trimmed());
}

void SelectionAction::deliver(const QString& text) {
    if (text.isEmpty()) {
        qCInfo(lcHotkeys, "Hotkeys: nothing selected");
        return;
    }
    QString taken = text.left(kMaxChars);
    // Never end on half of a surrogate pair.
    if (taken.size() == kMaxChars && taken.back().isHighSurrogate())
        taken.chop(1);
    qCInfo(lcHotkeys, "Hotkeys: selection of %d characters taken", int(taken.size()));
    emit textSelected(taken);
}

} // namespace nimbrel
