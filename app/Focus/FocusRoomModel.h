#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nimbrel {

class Clock;

// The state of one opening of the focus room: which side panel is open, how the timer is
// presented (the card, the compact pill, or switched off the stage), the text being typed
// into the task field, and the clock bar's time. Built anew at each opening, so the room
// always opens on the card with no panel; the timer, sounds and tasks live in their shared
// models. The clock bar follows the interface language, the 24-hour setting and the system's
// time zone. Main thread only.
class FocusRoomModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the focus room")
    Q_PROPERTY(Panel panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(bool scenesOpen READ scenesOpen NOTIFY panelChanged)
    Q_PROPERTY(bool soundOpen READ soundOpen NOTIFY panelChanged)
    Q_PROPERTY(bool tasksOpen READ tasksOpen NOTIFY panelChanged)
    Q_PROPERTY(bool timerOpen READ timerOpen NOTIFY panelChanged)
    // The rail's floating name tags show only while no panel is open: an open panel sits
    // where they float, its title naming the lit tool.
    Q_PROPERTY(bool railTagsShown READ railTagsShown NOTIFY panelChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY presentationChanged)
    Q_PROPERTY(bool clockHidden READ clockHidden NOTIFY presentationChanged)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY presentationChanged)
    Q_PROPERTY(bool showsPill READ showsPill NOTIFY presentationChanged)
    Q_PROPERTY(QString newTask READ newTask WRITE setNewTask NOTIFY newTaskChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY nowChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY nowChanged)

public:
    // `none` is the absent panel.
    enum class Panel { none, scenes, timer, sound, tasks };
    Q_ENUM(Panel)

    // `clock24Hour` reads the one 24-hour setting every clock follows (24 hours without it);
    // times and dates are written in the interface language.
    FocusRoomModel(const Clock& clock, Scheduler& scheduler, std::function<bool()> clock24Hour = {},
                   QObject* parent = nullptr);

    Panel panel() const { return m_panel; }
    bool scenesOpen() const { return m_panel == Panel::scenes; }
    bool soundOpen() const { return m_panel == Panel::sound; }
    bool tasksOpen() const { return m_panel == Panel::tasks; }
    bool timerOpen() const { return m_panel == Panel::timer; }
    bool railTagsShown() const { return m_panel == Panel::none; }
    bool compact() const { return m_compact; }
    bool clockHidden() const { return m_clockHidden; }
    bool showsCard() const { return !m_compact && !m_clockHidden; }
    bool showsPill() const { return m_compact && !m_clockHidden; }
    QString newTask() const { return m_newTask; }
    void setNewTask(const QString& text);
    QString timeText() const;
    QString dateText() const;

    // A rail button: opens its panel, closes it when it is the open one, replaces another.
    // The timer's button also brings a switched-off timer back.
    void togglePanel(Panel which);
    Q_INVOKABLE void toggleScenes() { togglePanel(Panel::scenes); }
    Q_INVOKABLE void toggleSound() { togglePanel(Panel::sound); }
    Q_INVOKABLE void toggleTasks() { togglePanel(Panel::tasks); }
    Q_INVOKABLE void toggleTimer() { togglePanel(Panel::timer); }
    Q_INVOKABLE void closePanel();
    // The room is first shown: without a scene it can play, it opens on the scene library so
    // that one can be chosen or downloaded.
    void appear(bool scenePlayable);
    // The card's minimize button: the pill instead of the card, and no panel.
    Q_INVOKABLE void minimize();
    // The pill's expand button.
    Q_INVOKABLE void expandCard();
    // The pill's close button: the timer leaves the stage but keeps counting.
    Q_INVOKABLE void hideTimer();
    // The task field's Return and the add button: hands the text to `add` and empties the
    // field whatever became of it.
    Q_INVOKABLE QString takeNewTask();
    // The room's exit button and Escape.
    Q_INVOKABLE void close() { emit closeRequested(); }

signals:
    void panelChanged();
    void presentationChanged();
    void newTaskChanged();
    void nowChanged();
    void closeRequested();

private:
    void setPanel(Panel panel);

    const Clock& m_clock;
    std::function<bool()> m_clock24Hour;
    Panel m_panel = Panel::none;
    bool m_compact = false;
    bool m_clockHidden = false;
    QString m_newTask;
    ScopedTask m_tick;
};

} // namespace nimbrel
