/*
 * Turns the user's settings and a few per-view inputs into ready-to-paint values for two models
 * that QML binds to. A setter that changes an input stores it, emits inputsChanged and calls
 * recompute(), and a change in the followed Settings reaches the same recompute(). That method
 * builds a whole new result from current state, compares it with the cached one and emits
 * lookChanged only when they differ, so getters just read the cache. The background model also
 * keeps a timer, since its day or night can change with no signal from outside.
 */
#include "app/Island/Looks/LooksModels.h"

#include "app/Island/IslandPresentation.h"
#include "app/Music/VisualizerViews.h"
#include "app/Settings/Settings.h"
#include "app/Weather/WeatherController.h"
#include "platform/PowerSource/PowerSource.h"
#include "platform/Time/Clock.h"

namespace nimbrel {

// ---- SettingsFollower ----------------------------------------------------------------------

QObject* SettingsFollower::settingsObject() const {
    return m_settings.data();
}

void SettingsFollower::setSettings(QObject* object) {
    auto* settings = qobject_cast<Settings*>(object);
    // The comparison comes after the cast, so an object of another type counts as null and does
    // nothing when no settings are held.
    if (settings == m_settings)
        return;
    // Must happen before the handle is overwritten, otherwise the previous Settings would go on
    // triggering recompute().
    disconnect(m_connection);
    m_settings = settings;
    // The lambda calls the virtual recompute(), so the derived model's version runs.
    if (settings)
        m_connection = connect(settings, &Settings::changed, this, [this] { recompute(); });
    emit settingsChanged();
    recompute();
}

// ---- BackgroundLookModel -------------------------------------------------------------------

BackgroundLookModel::BackgroundLookModel(QObject* parent)
    : SettingsFollower(parent), m_shadows(IslandLooks::islandShadows(1, false)) {
    // With the closed, full-opacity shadows above, this matches what recompute() yields without
    // settings, so such a first run emits no lookChanged.
    m_look.fill = {QColor(Qt::black)};
}

template <typename T> void BackgroundLookModel::assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    // Emitted before recompute(), so a handler of this signal sees the new input but still the old
    // look.
    emit inputsChanged();
    recompute();
}

void BackgroundLookModel::setKind(int kind) {
    assign(m_kind, kind);
}
void BackgroundLookModel::setMusicTitle(const QString& title) {
    assign(m_musicTitle, title);
}
void BackgroundLookModel::setArtworkColor(const QColor& color) {
    assign(m_artworkColor, color);
}
void BackgroundLookModel::setOpen(bool open) {
    assign(m_open, open);
}
void BackgroundLookModel::setFx(bool fx) {
    assign(m_fx, fx);
}

void BackgroundLookModel::setWeather(QObject* weather) {
    if (weather == m_weather)
        return;
    disconnect(m_weatherConnection);
    m_weather = weather;
    // Any QObject is kept, but only a WeatherController is listened to; another type reads as
    // having no weather.
    if (auto* controller = qobject_cast<WeatherController*>(weather))
        m_weatherConnection =
            connect(controller, &WeatherController::nowChanged, this, [this] { recompute(); });
    emit inputsChanged();
    recompute();
}

namespace {

// No object, an object of another type and a controller without data yet all give nullopt, so
// callers test for one case.
std::optional<IslandLooks::WeatherReading> readingOf(QObject* weather) {
    const auto* controller = qobject_cast<const WeatherController*>(weather);
    if (!controller || !controller->now())
        return std::nullopt;
    return IslandLooks::WeatherReading{controller->now()->code, controller->now()->isDay};
}

// Converts to the time zone of the settings' environment, which can differ from the machine's own.
QDateTime localNow(const Settings& settings) {
    const Clock* clock = settings.environment().clock;
    return (clock ? *clock : Clock::system()).now().toTimeZone(settings.environment().timeZone);
}

} // namespace

void BackgroundLookModel::scheduleDayBoundary(const Settings& settings) {
    const QDateTime now = localNow(settings);
    const QTime t = now.time();
    // The comparisons are strict, so a boundary itself counts as passed: 05:30 gives 06:00 today,
    // exactly 06:00 gives 18:00 today, and exactly 18:00 gives 06:00 tomorrow.
    const QDateTime next = t.hour() < 6 ? QDateTime(now.date(), QTime(6, 0), now.timeZone())
                           : t.hour() < 18
                               ? QDateTime(now.date(), QTime(18, 0), now.timeZone())
                               : QDateTime(now.date().addDays(1), QTime(6, 0), now.timeZone());
    Scheduler* scheduler = settings.environment().scheduler;
    if (!scheduler)
        scheduler = &Scheduler::main();
    // Waits at least a second, so a wake-up just short of the boundary cannot reschedule in a
    // tight loop. At 17:59:59.800 the 200 ms left become 1000, and the look updates at
    // 18:00:00.800.
    const qint64 wait = std::max<qint64>(now.msecsTo(next), 1000);
    m_dayBoundary =
        ScopedTask(*scheduler, scheduler->after(std::chrono::milliseconds(wait), [this] {
            // Cleared first, because recompute() schedules the next boundary only when none is
            // pending.
            m_dayBoundary = ScopedTask();
            recompute();
        }));
}

void BackgroundLookModel::recompute() {
    const Settings* s = settings();
    IslandLooks::BackgroundLook look;
    look.fill = {QColor(Qt::black)};
    IslandLooks::SceneLook scene;
    std::array<IslandLooks::Shadow, 2> shadows = IslandLooks::islandShadows(1, m_open);
    if (s) {
        // A kind outside the enum's range, such as the default -1, falls back to the background
        // chosen in the settings.
        const bool known =
            m_kind >= int(IslandBackground::solid) && m_kind <= int(IslandBackground::video);
        const IslandBackground kind = known ? IslandBackground(m_kind) : s->islandBackground();
        look = IslandLooks::backgroundLook(*s, kind,
                                           IslandLooks::artworkTint(m_musicTitle, m_artworkColor));
        shadows = IslandLooks::islandShadows(s->opacity(), m_open);
        const std::optional<IslandLooks::WeatherReading> reading = readingOf(m_weather);
        scene = IslandLooks::sceneLook(*s, kind, reading, localNow(*s).time(), m_open, m_fx);
        // The clock matters only for a weather scene with neither a reading nor test mode. A
        // pending wake-up is left alone, so frequent recomputes don't restart it; in other cases
        // it is cancelled.
        if (scene.kind == IslandLooks::SceneKind::weather && !reading && !s->weatherTestMode()) {
            if (!m_dayBoundary.isPending())
                scheduleDayBoundary(*s);
        } else {
            m_dayBoundary.cancel();
        }
    }
    if (look == m_look && shadows == m_shadows && scene == m_scene)
        return;
    // All three parts are stored before the signal, so handlers never read a mix of old and new.
    m_look = look;
    m_shadows = shadows;
    m_scene = scene;
    emit lookChanged();
}

QVariantList BackgroundLookModel::fillColors() const {
    return IslandLooks::colorVariants(m_look.fill);
}

QVariantList BackgroundLookModel::rimColors() const {
    return IslandLooks::colorVariants(m_look.rimColors);
}

QVariantList BackgroundLookModel::shadows() const {
    QVariantList list;
    for (const IslandLooks::Shadow& shadow : m_shadows)
        list.append(QVariantMap{{QStringLiteral("color"), shadow.color},
                                {QStringLiteral("radius"), shadow.radius},
                                {QStringLiteral("x"), shadow.offset.x()},
                                {QStringLiteral("y"), shadow.offset.y()}});
    return list;
}

// ---- CompactLookModel ----------------------------------------------------------------------

CompactLookModel::CompactLookModel(QObject* parent) : SettingsFollower(parent) {
    // Needed even before settings arrive, since the progress period depends on the playing state
    // alone.
    recompute();
}

template <typename T> void CompactLookModel::assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    emit inputsChanged();
    recompute();
}

void CompactLookModel::setArtworkColor(const QColor& color) {
    assign(m_artworkColor, color);
}
void CompactLookModel::setPlaying(bool playing) {
    assign(m_playing, playing);
}
void CompactLookModel::setDuration(double duration) {
    assign(m_duration, duration);
}

QObject* CompactLookModel::powerSourceObject() const {
    return m_power.data();
}

void CompactLookModel::setPowerSource(QObject* source) {
    auto* typed = qobject_cast<PowerSource*>(source);
    if (typed == m_power)
        return;
    // Drops every connection from the old source to this model. The check covers a source that was
    // never set or has since been destroyed, as the QPointer is then null.
    if (m_power)
        disconnect(m_power, nullptr, this, nullptr);
    m_power = typed;
    // A battery that is found later (the power service answers after start-up) shows then.
    if (m_power)
        connect(m_power, &PowerSource::changed, this, &CompactLookModel::recompute);
    emit inputsChanged();
    recompute();
}

// Uses the duration passed in, not the stored one, which only helps decide whether the progress
// line shows.
double CompactLookModel::progressAt(double position, double duration) const {
    return IslandLooks::progress(position, duration);
}

void CompactLookModel::recompute() {
    Values v;
    v.progressPeriodMs = int(IslandLooks::progressPeriod(m_playing).count());
    if (const Settings* s = settings()) {
        const double h = s->collapsedHeight();
        v.artworkSize = IslandLooks::artworkSize(h);
        v.artworkCorner = IslandLooks::artworkCorner(h);
        v.artworkStyle = s->artworkStyle();
        v.artworkSource = s->artworkSource();
        // One effect palette, derived from the artwork colour, feeds both the progress fill and
        // the visualiser colours, so the two stay in step.
        const QList<QColor> effect = s->effectColors(m_artworkColor);
        v.effectColors = IslandLooks::colorVariants(effect);
        v.visualizerView =
            visualizerViewName(IslandLooks::visualizerShown(s->compactVisualizer(), s->gifPath()));
        v.visualizerColors = IslandLooks::colorVariants(IslandLooks::visualizerColors(effect));
        v.gif = IslandLooks::gifFrame(h, s->gifScale(), s->gifHorizontalOffset(),
                                      s->gifVerticalOffset());
        v.gifPixelPerfect = s->gifQuality() == GifQuality::pixelPerfect;
        v.showsProgress = IslandLooks::showsProgress(s->compactProgressBar(), m_duration);
        // A missing source counts as having a battery; only a source whose read() comes back empty
        // hides the battery slot.
        const bool hasBattery = !m_power || m_power->read().has_value();
        // An empty name tells QML to draw nothing in that slot.
        const auto slotView = [hasBattery](CompactSlot slot) {
            return island::slotShows(slot, hasBattery) ? IslandLooks::slotViewName(slot)
                                                       : QString();
        };
        v.leftSlotView = slotView(s->compactSlotLeft());
        v.rightSlotView = slotView(s->compactSlotRight());
        v.tickerCurrency = int(s->tickerCurrency());
        v.petVisualizerHeight = IslandLooks::petVisualizerHeight(h);
        v.closedPetHeight = IslandLooks::closedPetHeight(h, s->petScale());
        v.openPetHeight = IslandLooks::openPetHeight(s->petScale());
    }
    // Values compares all its members by default, so a field added there takes part in this check
    // without further work.
    if (v == m_values)
        return;
    m_values = v;
    emit lookChanged();
}

} // namespace nimbrel
