#pragma once

#include "platform/Time/Clock.h"
#include "platform/Time/FrameTicker.h"
#include "platform/Time/Scheduler.h"

#include "platform/Quick/PaintedItem.h"
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace nimbrel {

// The one-line scrolling title (MarqueeText.qml): when the text is wider than its frame it
// pauses, scrolls linearly to its end, pauses, scrolls back, for ever. The rules live here;
// the QML file only binds to them.

// Scrolling speed in points (our logical pixels) per second, and the shortest run.
inline constexpr double kMarqueeSpeed = 35.0;
inline constexpr double kMarqueeMinimumRunSeconds = 3.0;
// The pause before every run, at either end.
inline constexpr std::chrono::milliseconds kMarqueeStartDelay{900};

struct MarqueeMetrics {
    // The text is wider than its frame by more than one point; anything less is left to
    // the clip, since a scroll of a point looks like jitter.
    bool overflows = false;
    // Horizontal offset of the text at the scrolled end: availableWidth - textWidth (< 0)
    // while the text overflows, 0 otherwise.
    double scrollDistance = 0;
    // Seconds of one run in either direction: textWidth / 35, at least 3.
    double runDuration = kMarqueeMinimumRunSeconds;
};

MarqueeMetrics marqueeMetrics(double textWidth, double availableWidth);

// The scroll, one leg after another for ever: a pause at the start, the run to the end, a
// pause at the end, the run back.
enum class MarqueeLeg { pauseAtStart, forward, pauseAtEnd, back };

// The text's offset `elapsed` seconds into a run leg, on whole device pixels: the scroll
// moves in steps of one pixel, so a frame is drawn only when the text really moves.
double marqueeOffset(const MarqueeMetrics& metrics, MarqueeLeg leg, double elapsed,
                     double pixelRatio);

// How often a running leg looks at the time: once per device pixel of travel, no more
// than 60 and no fewer than 10 times a second.
std::chrono::milliseconds marqueeStepInterval(const MarqueeMetrics& metrics, double pixelRatio);

// How the text is filled, from the optional colour list.
struct MarqueeFill {
    enum class Kind { Default, Plain, Gradient };
    Kind kind = Kind::Default;
    QList<QColor> colors;

    // Default: `defaultColor`. Plain: the one colour. Gradient: linear through the colours
    // at even spacing, from the leading edge (x = 0) to the trailing edge (x = width).
    QBrush brush(const QColor& defaultColor, qreal width) const;

    friend bool operator==(const MarqueeFill&, const MarqueeFill&) = default;
};

// `colors` as QML hands it over: undefined/null, a list (or JS array) of colours or colour
// names, or a single colour. No colours, or an empty list, is the default fill. Entries
// that are not colours are left out (with a warning).
MarqueeFill marqueeFill(const QVariant& colors);

// The marquee's state for one view (`MarqueeModel` in Nimbrel.Island). Inputs are the
// writable properties; everything else is derived. `animate` is the one piece of view
// state: it becomes whether the text overflows when the view appears, and a new text
// restarts the scroll (false at once, then re-evaluated on the next turn of the event loop).
class MarqueeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Measures and draws the text. Give its size in pixelSize: the design's points are our
    // logical pixels.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY
                   availableWidthChanged)
    Q_PROPERTY(QVariant colors READ colors WRITE setColors NOTIFY colorsChanged)
    // The fill when there are no colours: the view's foreground.
    Q_PROPERTY(
        QColor defaultColor READ defaultColor WRITE setDefaultColor NOTIFY defaultColorChanged)
    // Whether the view is on screen. Coming on screen (also at component completion) is the
    // view's appearance; a hidden marquee does not scroll, so it costs nothing.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // Device pixels per logical pixel of the screen the marquee is drawn on.
    Q_PROPERTY(qreal pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY pixelRatioChanged)

    Q_PROPERTY(qreal textWidth READ textWidth NOTIFY metricsChanged)
    // Height of one line of the font: the drawn label's height.
    Q_PROPERTY(qreal textHeight READ textHeight NOTIFY metricsChanged)
    // Height of the marquee's frame: the font size plus 3.
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY metricsChanged)
    Q_PROPERTY(bool overflows READ overflows NOTIFY metricsChanged)
    Q_PROPERTY(qreal scrollDistance READ scrollDistance NOTIFY metricsChanged)
    Q_PROPERTY(qreal runDuration READ runDuration NOTIFY metricsChanged)
    Q_PROPERTY(int runDurationMs READ runDurationMs NOTIFY metricsChanged)
    Q_PROPERTY(int startDelayMs READ startDelayMs CONSTANT)
    Q_PROPERTY(bool animate READ animate NOTIFY animateChanged)
    // The scroll animation runs: animate, overflowing and shown.
    Q_PROPERTY(bool scrolling READ scrolling NOTIFY scrollingChanged)
    // The text's horizontal offset now: 0 at rest, scrollDistance at the scrolled end.
    Q_PROPERTY(qreal scrollOffset READ scrollOffset NOTIFY scrollOffsetChanged)

public:
    explicit MarqueeModel(QObject* parent = nullptr);
    // Tests hand in a ManualScheduler to step the restart.
    explicit MarqueeModel(Scheduler& scheduler, QObject* parent = nullptr);
    // Tests that step the scroll itself hand in the clock the scheduler runs on.
    MarqueeModel(Scheduler& scheduler, const Clock& clock, QObject* parent = nullptr);
    ~MarqueeModel() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal width);
    QVariant colors() const { return m_colors; }
    void setColors(const QVariant& colors);
    QColor defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const QColor& color);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    qreal pixelRatio() const { return m_pixelRatio; }
    void setPixelRatio(qreal ratio);

    qreal textWidth() const { return m_textWidth; }
    qreal textHeight() const { return m_textHeight; }
    qreal lineHeight() const;
    bool overflows() const { return m_metrics.overflows; }
    qreal scrollDistance() const { return m_metrics.scrollDistance; }
    qreal runDuration() const { return m_metrics.runDuration; }
    int runDurationMs() const;
    int startDelayMs() const { return static_cast<int>(kMarqueeStartDelay.count()); }
    bool animate() const { return m_animate; }
    bool scrolling() const { return m_animate && m_metrics.overflows && m_shown; }
    qreal scrollOffset() const { return m_offset; }
    MarqueeLeg leg() const { return m_leg; }

    const MarqueeFill& fill() const { return m_fill; }

    // The view came on screen: animate becomes whether the text overflows.
    Q_INVOKABLE void appear();

    void classBegin() override;
    void componentComplete() override;

signals:
    void textChanged();
    void fontChanged();
    void availableWidthChanged();
    void colorsChanged();
    void defaultColorChanged();
    void shownChanged();
    void metricsChanged();
    void animateChanged();
    void scrollingChanged();
    void pixelRatioChanged();
    void scrollOffsetChanged();
    // The drawn text changed (text, font or fill).
    void appearanceChanged();

private:
    void measure();
    void updateMetrics();
    void setAnimate(bool animate);
    // Starts the scroll from its first pause, or stops it at rest when not scrolling.
    void restartScroll();
    void beginLeg(MarqueeLeg leg);
    void stepLeg();
    void setOffset(qreal offset);
    // Runs `change`, then announces `scrolling` if it flipped.
    template <typename Change> void trackScrolling(Change&& change);

    Scheduler& m_scheduler;
    const Clock& m_clock;
    QString m_text;
    QFont m_font;
    qreal m_availableWidth = 0;
    QVariant m_colors;
    QColor m_defaultColor = Qt::white;
    bool m_shown = true;
    qreal m_pixelRatio = 1;

    qreal m_textWidth = 0;
    qreal m_textHeight = 0;
    MarqueeMetrics m_metrics;
    MarqueeFill m_fill;
    bool m_animate = false;
    bool m_appeared = false;
    bool m_completing = false;
    ScopedTask m_restart;
    // The scroll: the leg it is on, when that leg began, and its pending pause or steps.
    MarqueeLeg m_leg = MarqueeLeg::pauseAtStart;
    SteadyTime m_legStart{};
    ScopedTask m_legTask;
    FrameSubscription m_steps; // the run's steps, on the shared animation beat
    qreal m_offset = 0;
};

// Draws the model's text on one line at the label's top left, with the model's fill. Text
// is painted rather than left to a QML Text so that the gradient fill draws under every
// renderer.
class MarqueeLabel : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::MarqueeModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit MarqueeLabel(QQuickItem* parent = nullptr);

    MarqueeModel* model() const { return m_model; }
    void setModel(MarqueeModel* model);

    void paint(QPainter* painter) override;

signals:
    void modelChanged();

private:
    QPointer<MarqueeModel> m_model;
};

} // namespace nimbrel
