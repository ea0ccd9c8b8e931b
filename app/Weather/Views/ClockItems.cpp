/*
 * Supplies the clocks' time, texts and colours, and paints the digital text and the analog face.
 * ClockTime reads a time source shared by all clocks and keeps one pending task, which re-arms
 * itself and emits ticked when the shown text is due to change. ClockFaceModel answers ticks,
 * settings and input changes with refresh(), which stores the time and emits changed;
 * MiniClockModel passes the signals on and reads the time when asked. ClockTextItem and
 * AnalogClockItem keep no time of their own running: they repaint when their properties change.
 */
#include "app/Weather/Views/ClockItems.h"

#include "app/Drawing/ImageBlur.h"
#include "app/Settings/Settings.h"
#include "app/Weather/Clock/ClockFormat.h"
#include "platform/Icons/Fonts.h"
#include "platform/Time/Clock.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace nimbrel {

namespace {

// Shared by every ClockTime and not owned, so both objects must outlive the clocks that use them.
// Null stands for the system clock and the main scheduler.
const Clock* g_clock = nullptr;
Scheduler* g_scheduler = nullptr;

// Absent colours leave the models as transparent, and the items below take an alpha of 0 to mean
// no colour.
QColor orTransparent(const std::optional<QColor>& color) {
    return color.value_or(QColor(Qt::transparent));
}

} // namespace

// ---- ClockTime -------------------------------------------------------------------------

ClockTime::ClockTime(QObject* parent) : QObject(parent) {}

// Only stores the pointers: a tick already pending stays with the scheduler it was given to, and
// the next scheduleTick() picks up the new ones.
void ClockTime::setTimeSource(const Clock* clock, Scheduler* scheduler) {
    g_clock = clock;
    g_scheduler = scheduler;
}

void ClockTime::setRunning(bool running) {
    if (running == m_running)
        return;
    // Set before updateTicking(), which reads it. The ticked that follows also goes out on
    // stopping, so listeners refresh at once either way.
    m_running = running;
    updateTicking();
    emit runningChanged();
    emit ticked();
}

// A valid time freezes the clock and stops its ticks; an invalid one lets it run again if it is
// set to run.
void ClockTime::setPinnedTime(const QDateTime& time) {
    if (time == m_pinned)
        return;
    m_pinned = time;
    updateTicking();
    emit runningChanged();
    emit ticked();
}

QDateTime ClockTime::current() const {
    if (m_pinned.isValid())
        return m_pinned;
    return (g_clock ? *g_clock : Clock::system()).now().toLocalTime();
}

// Gives 1 ms up to a whole step, never 0: at 12,345 ms with seconds shown, 655 remain, and exactly
// on a boundary the full step does. A tick therefore cannot re-arm itself for the same moment.
std::chrono::milliseconds ClockTime::untilNextChange(const QDateTime& now, bool seconds) {
    // Local time changes its minute with the UTC minute in every zone of whole minutes.
    const qint64 ms = now.toMSecsSinceEpoch();
    const qint64 step = seconds ? 1000 : 60'000;
    // The second modulo keeps times before 1970 in range: -1 ms gives 999, so 1 ms is left.
    const qint64 into = ((ms % step) + step) % step;
    return std::chrono::milliseconds(step - into);
}

void ClockTime::updateTicking() {
    const bool want = m_running && !m_pinned.isValid();
    // The pending task itself tells whether the clock is ticking, so repeated calls neither
    // schedule a second tick nor cancel twice.
    if (want == m_tick.isPending())
        return;
    if (want)
        scheduleTick();
    else
        m_tick.cancel();
}

void ClockTime::scheduleTick() {
    // One wake-up when the shown text changes: at the next whole second while seconds are
    // shown, else at the next whole minute.
    Scheduler& scheduler = g_scheduler ? *g_scheduler : Scheduler::main();
    const QDateTime now = (g_clock ? *g_clock : Clock::system()).now();
    // Remembers which precision the pending tick was timed for; precisionChanged() compares
    // against it.
    m_tickSeconds = showsSeconds();
    m_tick = ScopedTask(scheduler, scheduler.after(untilNextChange(now, m_tickSeconds), [this] {
        // Re-arming comes before the signal, so a slot that stops the clock cancels the new tick.
        // The other way round, the tick would be armed again after the stop.
        scheduleTick();
        emit ticked();
    }));
}

// Without this, a clock that starts to show seconds would wait for its pending minute tick, up to
// a minute, before it moved. A stopped or pinned clock has nothing pending and is left alone.
void ClockTime::precisionChanged() {
    if (m_tick.isPending() && showsSeconds() != m_tickSeconds)
        scheduleTick();
}

// ---- ClockFaceModel ----------------------------------------------------------------------

ClockFaceModel::ClockFaceModel(QObject* parent) : ClockTime(parent) {
    connect(this, &ClockTime::ticked, this, &ClockFaceModel::refresh);
    connect(this, &ClockFaceModel::inputsChanged, this, &ClockFaceModel::refresh);
    // Fills m_now, so the texts are right before the first tick.
    refresh();
}

Settings* ClockFaceModel::settings() const {
    return m_settings.data();
}

void ClockFaceModel::setSettings(Settings* settings) {
    if (settings == m_settings)
        return;
    // Changes in the former settings must no longer refresh this model.
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (m_settings)
        m_settingsConnection =
            connect(m_settings, &Settings::changed, this, &ClockFaceModel::refresh);
    // Reaches refresh() through the connection made in the constructor.
    emit inputsChanged();
}

// Stores the time once, so timeText() and dateText() speak of the same instant even across
// midnight. The tick is retimed here too, since a settings change may have turned seconds on or
// off.
void ClockFaceModel::refresh() {
    m_now = current();
    precisionChanged();
    emit changed();
}

bool ClockFaceModel::showsSeconds() const {
    // The analog face's hands move every second.
    return analog() || showSeconds();
}

bool ClockFaceModel::analog() const {
    return m_settings && m_settings->clockStyle() == ClockStyle::analog;
}

bool ClockFaceModel::showSeconds() const {
    return m_settings && m_settings->clockShowSeconds();
}

QString ClockFaceModel::timeText() const {
    // Without settings the clock is digital, in 24-hour form and without seconds.
    const bool h24 = !m_settings || m_settings->clock24Hour();
    return ClockFormat::digitalTime(m_now, h24, showSeconds());
}

QString ClockFaceModel::dateText() const {
    return ClockFormat::dateLine(m_now);
}

std::optional<QColor> ClockFaceModel::syncColor() const {
    if (!m_settings)
        return std::nullopt;
    // A preview colour counts only if it is valid and not fully transparent.
    const std::optional<QColor> preview = m_previewColor.isValid() && m_previewColor.alpha() > 0
                                              ? std::optional(m_previewColor)
                                              : std::nullopt;
    return ClockFormat::syncColor(m_settings->clockColorSyncMusic(), m_hasMusic, m_musicTitle,
                                  m_musicColor, preview);
}

std::optional<QColor> ClockFaceModel::customColor() const {
    if (m_settings && m_settings->clockColorCustom())
        return m_settings->clockColor();
    return std::nullopt;
}

static DigitalTheme digitalThemeOf(const Settings* settings) {
    return settings ? settings->digitalTheme() : DigitalTheme::classic;
}

QColor ClockFaceModel::textColor() const {
    return ClockFormat::textColor(digitalThemeOf(m_settings), syncColor(), customColor());
}

QColor ClockFaceModel::glowColor() const {
    return orTransparent(
        ClockFormat::glowColor(digitalThemeOf(m_settings), syncColor(), customColor()));
}

int ClockFaceModel::fontWeight() const {
    return int(ClockFormat::digitalTheme(digitalThemeOf(m_settings)).weight);
}

// Translated case by case because the two enums are separate; plain leaves the switch for the last
// return.
int ClockFaceModel::fontDesign() const {
    switch (ClockFormat::digitalTheme(digitalThemeOf(m_settings)).design) {
    case ClockFormat::FontDesign::rounded:
        return int(ClockTextItem::Design::Rounded);
    case ClockFormat::FontDesign::serif:
        return int(ClockTextItem::Design::Serif);
    case ClockFormat::FontDesign::plain:
        break;
    }
    return int(ClockTextItem::Design::Plain);
}

int ClockFaceModel::analogTheme() const {
    return m_settings ? int(m_settings->analogTheme()) : 0;
}

QColor ClockFaceModel::analogTint() const {
    // The music's colour wins over the custom one; with neither, the result is transparent and the
    // face is painted without a tint.
    if (const std::optional<QColor> sync = syncColor())
        return *sync;
    return orTransparent(customColor());
}

// ---- MiniClockModel ----------------------------------------------------------------------

MiniClockModel::MiniClockModel(QObject* parent) : ClockTime(parent) {
    connect(this, &ClockTime::ticked, this, &MiniClockModel::changed);
    connect(this, &MiniClockModel::inputsChanged, this, &MiniClockModel::changed);
    // Showing or hiding seconds changes when the next tick is due.
    connect(this, &MiniClockModel::inputsChanged, this, [this] { precisionChanged(); });
}

QString MiniClockModel::text() const {
    return ClockFormat::miniTime(current(), m_use24Hour, m_showSeconds);
}

// ---- ClockTextItem -----------------------------------------------------------------------

ClockTextItem::ClockTextItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    // Layout changes alter the implicit size and repaint; look changes only repaint.
    connect(this, &ClockTextItem::layoutChanged, this, &ClockTextItem::relayout);
    connect(this, &ClockTextItem::lookChanged, this, [this] { update(); });
    relayout();
}

void ClockTextItem::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit layoutChanged();
}

QFont ClockTextItem::font() const {
    QFont f;
    switch (m_design) {
    case Design::Rounded:
        f.setFamily(Fonts::roundedFamily());
        break;
    case Design::Serif:
        f.setFamily(QStringLiteral("serif"));
        f.setStyleHint(QFont::Serif);
        break;
    case Design::Plain:
        break;
    }
    // QFont accepts only pixel sizes above 0 and weights from 1 to 1000, so both are held to those
    // ranges.
    f.setPixelSize(std::max(1, int(std::lround(m_pixelSize))));
    f.setWeight(QFont::Weight(std::clamp(m_weight, 1, 1000)));
    return f;
}

// Lays out the text with every digit in a cell as wide as the widest of 0 to 9, so the clock does
// not shift as its digits change. If the widest is 12 and a 1 is 6 wide, the 1 is drawn 3 in and
// the next character starts at 12. `width` receives the sum of the advances.
QPainterPath ClockTextItem::textPath(qreal& width) const {
    const QFont f = font();
    const QFontMetricsF metrics(f);
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QChar::fromLatin1(c)));
    QPainterPath path;
    qreal x = 0;
    for (const QChar c : m_text) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (c.isDigit()) {
            // addText() takes the baseline, so the ascent puts the top of the line at y = 0.
            path.addText(x + (digit - advance) / 2, metrics.ascent(), f, QString(c));
            x += digit;
        } else {
            path.addText(x, metrics.ascent(), f, QString(c));
            x += advance;
        }
    }
    width = x;
    return path;
}

qreal ClockTextItem::textWidth() const {
    qreal width = 0;
    textPath(width);
    return width;
}

void ClockTextItem::relayout() {
    const QFontMetricsF metrics(font());
    // Leaves the glow radius free on each side, which paint() takes off again to find the room for
    // the text.
    setImplicitWidth(std::ceil(textWidth() + 2 * m_glowRadius));
    setImplicitHeight(std::ceil(metrics.height() + 2 * m_glowRadius));
    update();
}

void ClockTextItem::paint(QPainter* painter) {
    qreal textW = 0;
    const QPainterPath path = textPath(textW);
    if (path.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const QFontMetricsF metrics(font());
    const qreal room = width() - 2 * m_glowRadius;
    // Text is only ever shrunk: 100 wide in a room of 80 gives 0.8, but a minimum scale of 0.9
    // wins and lets it run over. With no room at all the scale stays 1.
    const qreal scale = textW > room && room > 0
                            ? std::max(room / textW, std::clamp(m_minimumScale, 0.0, 1.0))
                            : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Read from the last call to the first: the text's middle moves to the origin, is scaled there
    // and then goes to the item's centre.
    painter->translate(width() / 2, height() / 2);
    painter->scale(scale, scale);
    painter->translate(-textW / 2, -metrics.height() / 2);

    if (m_glowColor.isValid() && m_glowColor.alpha() > 0 && m_glowRadius > 0) {
        const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // Three sigmas and a point more let the blur fade out before the image's edge would cut
        // it.
        const qreal pad = 3 * ImageBlur::sigmaForRadius(m_glowRadius) + 1;
        const QRectF area = path.boundingRect().adjusted(-pad, -pad, pad, pad);
        // Device pixels, so the glow is as fine as the screen. The clamp can change the ratio of
        // pixels to points, so the steps below derive it from the actual image size.
        const QSize pixels(std::clamp(int(std::ceil(area.width() * dpr * scale)), 1, 4096),
                           std::clamp(int(std::ceil(area.height() * dpr * scale)), 1, 4096));
        QImage glow(pixels, QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the blur works on the image.
            QPainter g(&glow);
            g.setRenderHint(QPainter::Antialiasing);
            g.scale(pixels.width() / area.width(), pixels.height() / area.height());
            g.translate(-area.topLeft());
            g.fillPath(path, m_glowColor);
        }
        // The sigma is converted from points to image pixels: with 400 pixels for an area 200
        // wide, a sigma of 3 becomes 6.
        ImageBlur::blur(glow,
                        ImageBlur::sigmaForRadius(m_glowRadius) * pixels.width() / area.width());
        painter->drawImage(area, glow);
    }

    // Entries that are not valid colours are dropped; if none remain the text is white.
    QList<QColor> colors;
    for (const QVariant& v : m_colors)
        if (const QColor c = v.value<QColor>(); c.isValid())
            colors.append(c);
    if (colors.isEmpty()) {
        painter->fillPath(path, Qt::white);
    } else if (colors.size() == 1) {
        painter->fillPath(path, colors.front());
    } else {
        QLinearGradient gradient(0, 0, textW, 0);
        // At least two colours reach this branch, so the divisor is not zero; three colours sit at
        // 0, 0.5 and 1.
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
        painter->fillPath(path, gradient);
    }
    painter->restore();
}

// ---- AnalogClockItem ---------------------------------------------------------------------

AnalogClockItem::AnalogClockItem(QQuickItem* parent) : PaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &AnalogClockItem::changed, this, [this] { update(); });
}

void AnalogClockItem::paint(QPainter* painter) {
    const std::optional<QColor> tint =
        m_tint.isValid() && m_tint.alpha() > 0 ? std::optional(m_tint) : std::nullopt;
    // The theme arrives as a plain int and is clamped to 0 to 3 before it becomes an AnalogTheme.
    ClockFormat::paintAnalog(*painter, size(), m_time.time(), m_showSeconds,
                             AnalogTheme(std::clamp(m_theme, 0, 3)), tint);
}

} // namespace nimbrel
