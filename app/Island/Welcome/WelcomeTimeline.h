#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// A CSS-style timing curve: cubic Bézier from (0, 0) to (1, 1) with control points
// (x1, y1) and (x2, y2). at(x) solves the curve's x for its parameter, then gives y.
struct TimingCurve {
    double x1, y1, x2, y2;

    double at(double x) const;
};

// Where the handwriting is, as a pure function of the seconds since the view appeared, so
// that a frame at a given time is always the same frame. One cycle of 8.1 s: the word is
// written in 3.07 s (head 0 → 1), held until 4.7 s, erased from its start in 2.97 s
// (tail 0 → 1), left empty until 8.1 s, then both go back to 0 and the cycle repeats.
namespace WelcomeTimeline {

inline constexpr double kWriteSeconds = 3.07;
inline constexpr double kWrittenAt = 3.1; // the write's wait; the first one reveals the button
inline constexpr double kHoldSeconds = 1.6;
inline constexpr double kEraseSeconds = 2.97;
inline constexpr double kEraseWait = 3.4;
inline constexpr double kCycleSeconds = kWrittenAt + kHoldSeconds + kEraseWait; // 8.1
inline constexpr TimingCurve kWriteCurve{0.409, 0.273, 0.588, 1.0};
inline constexpr TimingCurve kEraseCurve{0.414, 0.0, 0.667, 1.0};

struct Stroke {
    double head = 0; // fractions of the path's length
    double tail = 0;
    bool written = false; // the word has been written once
};

Stroke at(double seconds);

} // namespace WelcomeTimeline

// The timeline for QML: a view animates `time` (seconds since it appeared) and binds the
// script's head and tail to this object's. `written` is emitted once, the first time the
// word is complete, until restart().
class WelcomeScriptClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(qreal head READ head NOTIFY strokeChanged)
    Q_PROPERTY(qreal tail READ tail NOTIFY strokeChanged)
    Q_PROPERTY(bool hasWritten READ hasWritten NOTIFY hasWrittenChanged)

public:
    explicit WelcomeScriptClock(QObject* parent = nullptr);

    qreal time() const { return m_time; }
    void setTime(qreal seconds);
    qreal head() const { return m_stroke.head; }
    qreal tail() const { return m_stroke.tail; }
    bool hasWritten() const { return m_written; }

    // A fresh first pass: time 0, nothing drawn, `written` due again.
    Q_INVOKABLE void restart();

signals:
    void timeChanged();
    void strokeChanged();
    void written();
    void hasWrittenChanged();

private:
    qreal m_time = 0;
    WelcomeTimeline::Stroke m_stroke;
    bool m_written = false;
};

} // namespace nimbrel
