/*
 * Scrolls a line of text that is wider than its room to its end and back, with a pause at each
 * end, and paints it. Free functions turn widths and elapsed time into metrics, offsets and step
 * intervals. The model's setters remeasure, and its own signals restart the scroll when the
 * metrics or the scrolling state change. The label paints the text unshifted and repaints on
 * appearanceChanged; the movement is published separately as the scroll offset.
 */
#include "app/Drawing/MarqueeText.h"

#include "app/Drawing/DrawingLog.h"

#include <QFontMetricsF>
#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nimbrel {

// One pixel of excess is tolerated. The distance is negative, as the text moves left: 260 in a
// room of 200 gives -60. The duration follows the whole text's width, not the excess.
MarqueeMetrics marqueeMetrics(double textWidth, double availableWidth) {
    MarqueeMetrics m;
    m.overflows = textWidth > availableWidth + 1;
    m.scrollDistance = m.overflows ? availableWidth - textWidth : 0;
    m.runDuration = std::max(textWidth / kMarqueeSpeed, kMarqueeMinimumRunSeconds);
    return m;
}

double marqueeOffset(const MarqueeMetrics& metrics, MarqueeLeg leg, double elapsed,
                     double pixelRatio) {
    // Clamping makes a late step land on the end of the leg instead of past it.
    const double progress =
        metrics.runDuration > 0 ? std::clamp(elapsed / metrics.runDuration, 0.0, 1.0) : 1.0;
    double offset = 0;
    switch (leg) {
    case MarqueeLeg::pauseAtStart:
        offset = 0;
        break;
    case MarqueeLeg::forward:
        offset = metrics.scrollDistance * progress;
        break;
    case MarqueeLeg::pauseAtEnd:
        offset = metrics.scrollDistance;
        break;
    case MarqueeLeg::back:
        offset = metrics.scrollDistance * (1 - progress);
        break;
    }
    // Snaps to device pixels: -10.5 at a ratio of 1.5 is -15.75 device pixels, rounded to -16,
    // which is about -10.67.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    return std::round(offset * ratio) / ratio + 0.0; // + 0.0: no negative zero
}

std::chrono::milliseconds marqueeStepInterval(const MarqueeMetrics& metrics, double pixelRatio) {
    // One step per device pixel: 60 pixels in 6 s at a ratio of 2 is 120 steps, 50 ms apart.
    const double pixels = std::abs(metrics.scrollDistance) * (pixelRatio > 0 ? pixelRatio : 1);
    const double ms = pixels > 0 ? 1000 * metrics.runDuration / pixels : 100;
    // No faster than the shared animation beat it steps on.
    return std::chrono::milliseconds(
        std::clamp<long>(std::lround(ms), static_cast<long>(FrameTicker::kInterval.count()), 100));
}

QBrush MarqueeFill::brush(const QColor& defaultColor, qreal width) const {
    switch (kind) {
    case Kind::Default:
        return QBrush(defaultColor);
    case Kind::Plain:
        return QBrush(colors.front());
    case Kind::Gradient:
        break;
    }
    QLinearGradient gradient(0, 0, std::max<qreal>(width, 1), 0);
    // A Gradient fill needs at least two colours, or last would be 0 and divide by zero;
    // marqueeFill sees to that. Three colours land at 0, 0.5 and 1.
    const qsizetype last = colors.size() - 1;
    for (qsizetype i = 0; i <= last; ++i)
        gradient.setColorAt(static_cast<qreal>(i) / static_cast<qreal>(last), colors[i]);
    return QBrush(gradient);
}

namespace {

// Anything but a colour or a string gives an invalid colour, which marqueeFill skips with a
// warning.
QColor toColor(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.metaType().id() == QMetaType::QString)
        return QColor::fromString(value.toString());
    return {};
}

} // namespace

MarqueeFill marqueeFill(const QVariant& colors) {
    // An array written in QML can arrive wrapped in a QJSValue and must be unwrapped before its
    // type is tested.
    QVariant value = colors;
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();

    QVariantList entries;
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QVariantList ||
        value.metaType().id() == QMetaType::QStringList) {
        entries = value.toList();
    } else {
        entries.append(value);
    }

    MarqueeFill fill;
    for (const QVariant& entry : std::as_const(entries)) {
        const QColor color = toColor(entry);
        if (color.isValid()) {
            fill.colors.append(color);
        } else {
            qCWarning(lcDrawing).noquote()
                << "⚠️ Marquee: colour ignored, not a colour:" << entry.typeName();
        }
    }
    // Only the valid entries count: a list of one good and one bad colour is Plain, and one with
    // no good colour stays Default.
    if (fill.colors.size() == 1)
        fill.kind = MarqueeFill::Kind::Plain;
    else if (fill.colors.size() > 1)
        fill.kind = MarqueeFill::Kind::Gradient;
    return fill;
}

MarqueeModel::MarqueeModel(QObject* parent) : MarqueeModel(Scheduler::main(), parent) {}

MarqueeModel::MarqueeModel(Scheduler& scheduler, QObject* parent)
    : MarqueeModel(scheduler, Clock::system(), parent) {}

MarqueeModel::MarqueeModel(Scheduler& scheduler, const Clock& clock, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(clock) {
    // Runs before the connections below, so this first metricsChanged does not reach
    // restartScroll.
    measure();
    // The scroll is stepped here rather than by a view animation: it draws only when the
    // text moves by a whole pixel, and nothing at all during its pauses.
    connect(this, &MarqueeModel::scrollingChanged, this, &MarqueeModel::restartScroll);
    // Covers new metrics that leave scrolling() true, for which trackScrolling emits nothing; the
    // running leg would otherwise keep its old step interval.
    connect(this, &MarqueeModel::metricsChanged, this, [this] {
        if (scrolling())
            restartScroll();
    });
}

MarqueeModel::~MarqueeModel() = default;

// Runs a change and signals only if scrolling() differs afterwards, so code that alters its inputs
// goes through here.
template <typename Change> void MarqueeModel::trackScrolling(Change&& change) {
    const bool before = scrolling();
    change();
    if (scrolling() != before)
        emit scrollingChanged();
}

void MarqueeModel::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    trackScrolling([&] {
        measure();
        // Every new text scrolls from its beginning: stop now, and decide once the new
        // text is laid out, on the next turn of the event loop.
        if (m_appeared) {
            setAnimate(false);
            m_restart =
                ScopedTask(m_scheduler, m_scheduler.after(std::chrono::milliseconds(0), [this] {
                    // overflows() is read when the task runs, so a new width that arrives in the
                    // meantime is taken into account.
                    trackScrolling([this] { setAnimate(overflows()); });
                }));
        }
    });
    emit textChanged();
    emit appearanceChanged();
}

void MarqueeModel::setFont(const QFont& font) {
    if (m_font == font)
        return;
    m_font = font;
    trackScrolling([&] { measure(); });
    emit fontChanged();
    emit appearanceChanged();
}

void MarqueeModel::setAvailableWidth(qreal width) {
    if (m_availableWidth == width)
        return;
    m_availableWidth = width;
    trackScrolling([&] { updateMetrics(); });
    emit availableWidthChanged();
}

void MarqueeModel::setColors(const QVariant& colors) {
    if (m_colors == colors)
        return;
    m_colors = colors;
    MarqueeFill fill = marqueeFill(colors);
    // Compares the parsed fills, since different values can mean the same one: "red" and a list
    // holding only "red" need no repaint.
    const bool changed = !(fill == m_fill);
    m_fill = std::move(fill);
    emit colorsChanged();
    if (changed)
        emit appearanceChanged();
}

void MarqueeModel::setDefaultColor(const QColor& color) {
    if (m_defaultColor == color)
        return;
    m_defaultColor = color;
    emit defaultColorChanged();
    if (m_fill.kind == MarqueeFill::Kind::Default)
        emit appearanceChanged();
}

void MarqueeModel::setShown(bool shown) {
    if (m_shown == shown)
        return;
    trackScrolling([&] {
        m_shown = shown;
        // While QML is still creating the object its other properties may not be set yet, so
        // componentComplete makes this call instead.
        if (shown && !m_completing)
            appear();
    });
    emit shownChanged();
}

// A leg under way rounds to the new ratio from its next step, but keeps its step interval until
// the next leg begins.
void MarqueeModel::setPixelRatio(qreal ratio) {
    if (ratio <= 0 || m_pixelRatio == ratio)
        return;
    m_pixelRatio = ratio;
    emit pixelRatioChanged();
}

void MarqueeModel::restartScroll() {
    // Both the pending pause and the running steps must end, or the old leg would carry on into
    // the new scroll.
    m_legTask.cancel();
    m_steps.stop();
    if (!scrolling()) {
        setOffset(0);
        return;
    }
    beginLeg(MarqueeLeg::pauseAtStart);
}

void MarqueeModel::beginLeg(MarqueeLeg leg) {
    m_steps.stop();
    // Leg and start time are set before any step is started, because stepLeg works from them.
    m_leg = leg;
    m_legStart = m_clock.steadyNow();
    setOffset(marqueeOffset(m_metrics, leg, 0, m_pixelRatio));
    if (leg == MarqueeLeg::pauseAtStart || leg == MarqueeLeg::pauseAtEnd) {
        const MarqueeLeg next =
            leg == MarqueeLeg::pauseAtStart ? MarqueeLeg::forward : MarqueeLeg::back;
        m_legTask = ScopedTask(
            m_scheduler, m_scheduler.after(kMarqueeStartDelay, [this, next] { beginLeg(next); }));
        return;
    }
    m_legTask.cancel();
    m_steps.start(
        FrameTicker::of(m_scheduler), [this] { stepLeg(); },
        marqueeStepInterval(m_metrics, m_pixelRatio));
}

// Takes the position from the clock instead of counting steps, so delayed beats do not slow the
// scroll. After the last leg the cycle begins again at the starting pause.
void MarqueeModel::stepLeg() {
    const double elapsed = std::chrono::duration<double>(m_clock.steadyNow() - m_legStart).count();
    setOffset(marqueeOffset(m_metrics, m_leg, elapsed, m_pixelRatio));
    if (elapsed >= m_metrics.runDuration)
        beginLeg(m_leg == MarqueeLeg::forward ? MarqueeLeg::pauseAtEnd : MarqueeLeg::pauseAtStart);
}

void MarqueeModel::setOffset(qreal offset) {
    // Offsets are rounded to device pixels, so a step that does not reach the next pixel ends here
    // without a signal.
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit scrollOffsetChanged();
}

qreal MarqueeModel::lineHeight() const {
    // pixelSize() is -1 for a font sized in points. A 14-pixel font gives a line of 17.
    const qreal size = m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSizeF();
    return size + 3;
}

int MarqueeModel::runDurationMs() const {
    return static_cast<int>(std::lround(m_metrics.runDuration * 1000));
}

void MarqueeModel::appear() {
    trackScrolling([&] {
        m_appeared = true;
        // The decision is made right here, so one still pending from setText is dropped.
        m_restart.cancel();
        setAnimate(overflows());
    });
}

void MarqueeModel::classBegin() {
    m_completing = true;
}

void MarqueeModel::componentComplete() {
    m_completing = false;
    if (m_shown)
        appear();
}

void MarqueeModel::measure() {
    const QFontMetricsF metrics(m_font);
    m_textWidth = metrics.horizontalAdvance(m_text);
    m_textHeight = metrics.height();
    updateMetrics();
}

void MarqueeModel::updateMetrics() {
    m_metrics = marqueeMetrics(m_textWidth, m_availableWidth);
    // Emitted even if the numbers come out the same, and a running scroll then starts over; the
    // setters' early returns prevent that for unchanged values.
    emit metricsChanged();
}

void MarqueeModel::setAnimate(bool animate) {
    if (m_animate == animate)
        return;
    m_animate = animate;
    emit animateChanged();
}

MarqueeLabel::MarqueeLabel(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
}

void MarqueeLabel::setModel(MarqueeModel* model) {
    if (m_model == model)
        return;
    // Otherwise the previous model would go on triggering repaints of this label.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &MarqueeModel::appearanceChanged, this, [this] { update(); });
    }
    update();
    emit modelChanged();
}

void MarqueeLabel::paint(QPainter* painter) {
    if (!m_model || m_model->text().isEmpty())
        return;
    const QFontMetricsF metrics(m_model->font());
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    painter->setRenderHint(QPainter::TextAntialiasing, antialiasing());
    painter->setFont(m_model->font());
    // The brush spans the full text width, so a gradient runs across the whole text and not just
    // the part in view.
    painter->setPen(QPen(m_model->fill().brush(m_model->defaultColor(), m_model->textWidth()), 1));
    // drawText places the baseline, so the ascent as y puts the top of the line at 0.
    painter->drawText(QPointF(0, metrics.ascent()), m_model->text());
}

} // namespace nimbrel
