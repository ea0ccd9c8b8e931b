/*
 * Holds the room's view state: the open panel, the compact and hidden-clock flags and the draft of
 * a new task. Time is not stored; the texts are worked out from the clock at each read, and a task
 * emits nowChanged every second. Setters signal only real changes, and both flags share
 * presentationChanged.
 */
#include "app/Focus/FocusRoomModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/DateTimeText.h"
#include "platform/Time/Clock.h"

#include <QTimeZone>

namespace nimbrel {

FocusRoomModel::FocusRoomModel(const Clock& clock, Scheduler& scheduler,
                               std::function<bool()> clock24Hour, QObject* parent)
    : QObject(parent), m_clock(clock), m_clock24Hour(std::move(clock24Hour)) {
    // The callback uses this, so the task must not outlast the model.
    m_tick = ScopedTask(scheduler,
                        scheduler.every(std::chrono::seconds(1), [this] { emit nowChanged(); }));
}

void FocusRoomModel::setNewTask(const QString& text) {
    if (text == m_newTask)
        return;
    m_newTask = text;
    emit newTaskChanged();
}

QString FocusRoomModel::timeText() const {
    // Asked again at each read, so a changed setting shows in the next text; without a supplier
    // the clock uses 24 hours.
    const bool clock24Hour = !m_clock24Hour || m_clock24Hour();
    return DateTimeText::timeText(m_clock.now().toLocalTime(), clock24Hour, false,
                                  currentAppLang());
}

QString FocusRoomModel::dateText() const {
    return DateTimeText::longDateText(m_clock.now().toLocalTime(), currentAppLang());
}

void FocusRoomModel::setPanel(Panel panel) {
    if (panel == m_panel)
        return;
    m_panel = panel;
    emit panelChanged();
}

void FocusRoomModel::togglePanel(Panel which) {
    // Choosing the timer brings a hidden clock back, even when the same call closes an open timer
    // panel.
    if (which == Panel::timer && m_clockHidden) {
        m_clockHidden = false;
        emit presentationChanged();
    }
    // With scenes open, asking for the timer switches to it, and asking again closes it.
    setPanel(m_panel == which ? Panel::none : which);
}

void FocusRoomModel::closePanel() {
    setPanel(Panel::none);
}

void FocusRoomModel::appear(bool scenePlayable) {
    if (!scenePlayable)
        setPanel(Panel::scenes);
}

void FocusRoomModel::minimize() {
    // Comes before the check, so an open panel closes even when the card is already compact.
    setPanel(Panel::none);
    if (m_compact)
        return;
    m_compact = true;
    emit presentationChanged();
}

void FocusRoomModel::expandCard() {
    if (!m_compact)
        return;
    m_compact = false;
    emit presentationChanged();
}

void FocusRoomModel::hideTimer() {
    if (m_clockHidden)
        return;
    m_clockHidden = true;
    emit presentationChanged();
}

QString FocusRoomModel::takeNewTask() {
    // Copied first, because setNewTask empties the member.
    const QString text = m_newTask;
    setNewTask(QString());
    return text;
}

} // namespace nimbrel
