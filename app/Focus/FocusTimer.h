#pragma once

#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// The one pomodoro timer: focus and rest periods alternate, the current one counts down once
// a second while running, and a period that runs out chimes and flows into the next by
// itself. The island's panel, the focus room and the settings pane's preview all drive the
// same instance, so nothing here is stored: every launch starts paused on a 25-minute focus.
//
// Each firing counts exactly one second, however late it comes: after a sleep the countdown
// resumes where it was instead of catching up. Main thread only.
class FocusTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(bool resting READ resting NOTIFY changed)
    Q_PROPERTY(int remaining READ remaining NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int completedFocus READ completedFocus NOTIFY changed)
    Q_PROPERTY(int focusMinutes READ focusMinutes NOTIFY changed)
    Q_PROPERTY(int restMinutes READ restMinutes NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString clockText READ clockText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString modeKey READ modeKey NOTIFY changed)
    // How many of the four session dots are lit: one per focus period of the current round.
    Q_PROPERTY(int litDots READ litDots NOTIFY changed)
    // The room's presets: each a map with "title", "focus" and "rest" (minutes).
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    enum class Mode { focus, rest };
    Q_ENUM(Mode)

    // `chime` plays the end-of-period sound; it may be empty.
    explicit FocusTimer(Scheduler& scheduler, std::function<void()> chime = {},
                        QObject* parent = nullptr);
    ~FocusTimer() override;

    // The process-wide timer on the main loop, chiming with the named sound "Glass".
    static FocusTimer& shared();
    static FocusTimer* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Mode mode() const { return m_mode; }
    bool resting() const { return m_mode == Mode::rest; }
    int remaining() const { return m_remaining; }
    bool running() const { return m_running; }
    int completedFocus() const { return m_completedFocus; }
    int focusMinutes() const { return m_focusMinutes; }
    int restMinutes() const { return m_restMinutes; }
    // Length of the current period in seconds.
    int total() const;
    // "MM:SS"; minutes above 99 take more digits.
    QString clockText() const;
    // 0 at the start of a period, 1 at its end; 0 when the period has no length.
    double progress() const;
    // Green while focusing, light blue while resting: every view of the timer tints with it.
    QColor accent() const;
    // Text key of the period's label.
    QString modeKey() const;
    int litDots() const { return m_completedFocus % 4; }
    static QVariantList presets();

    Q_INVOKABLE void start();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void reset();
    // Lengths in whole minutes; each is held to at least one minute, since a zero-length
    // period would chime and advance on every tick without end.
    Q_INVOKABLE void setDurations(int focus, int rest);
    // Ends the current period; a focus period counts as completed whether it ran out or was
    // skipped.
    Q_INVOKABLE void advance(bool playChime, bool autoStart);
    // The skip buttons: to the other period, silently, paused.
    Q_INVOKABLE void skip() { advance(false, false); }

    static QString formatClock(int seconds);

signals:
    void changed();

private:
    void tick();

    Scheduler& m_scheduler;
    std::function<void()> m_chime;
    ScopedTask m_timer;
    Mode m_mode = Mode::focus;
    int m_remaining = 1500;
    bool m_running = false;
    int m_completedFocus = 0;
    int m_focusMinutes = 25;
    int m_restMinutes = 5;
};

} // namespace nimbrel
