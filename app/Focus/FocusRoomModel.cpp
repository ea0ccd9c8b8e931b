#include "app/Focus/FocusRoomModel.h"

#include "platform/Time/Clock.h"

#include <QTimeZone>

namespace nimbrel {

FocusRoomModel::FocusRoomModel(const Clock& clock, Scheduler& scheduler, QLocale locale,
                               QObject* parent)
    : QObject(parent), m_clock(clock), m_locale(std::move(locale)) {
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
    // The locale's own short time: "14:05", or "2:05 PM" where a 12-hour clock is the rule.
    return m_locale.toString(m_clock.now().toLocalTime().time(), QLocale::ShortFormat);
}

QString FocusRoomModel::dateText() const {
    return m_locale.toString(m_clock.now().toLocalTime().date(), QStringLiteral("dddd d MMMM"));
}

void FocusRoomModel::setPanel(Panel panel) {
    if (panel == m_panel)
        return;
    m_panel = panel;
    emit panelChanged();
}

void FocusRoomModel::togglePanel(Panel which) {
    if (which == Panel::timer && m_clockHidden) {
        m_clockHidden = false;
        emit presentationChanged();
    }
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
    const QString text = m_newTask;
    setNewTask(QString());
    return text;
}

} // namespace nimbrel
