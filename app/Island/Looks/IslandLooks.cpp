/*
 * Works out colours, flags and sizes for the island and its preview faces from settings and
 * arguments; nothing is kept between calls. Two parallel paths serve the backgrounds:
 * backgroundLook and sceneLook for the island, with the live tint, weather and time, and faceLook
 * and faceSceneLook for previews, which take such values from the caller or do without. In both,
 * body and scene are separate results, and an empty fill means the body itself paints nothing. The
 * remaining functions size and choose the compact pieces.
 */
#include "app/Island/Looks/IslandLooks.h"

#include "app/Settings/Settings.h"
#include "app/Weather/WeatherData.h"

#include <algorithm>

namespace nimbrel::IslandLooks {
namespace {

// Replaces the colour's own alpha instead of multiplying it. The clamp is needed because setAlphaF
// accepts only 0 to 1, while the callers pass opacity times dim unbounded.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

} // namespace

std::optional<QColor> artworkTint(const QString& title, const QColor& artworkColor) {
    if (title.isEmpty())
        return std::nullopt;
    return artworkColor;
}

int wxCode(const Settings& settings, const std::optional<WeatherReading>& weather) {
    if (settings.weatherTestMode())
        return int(settings.weatherTestCode());
    return weather ? weather->code : 3;
}

bool wxDay(const Settings& settings, const std::optional<WeatherReading>& weather,
           const QTime& localTime) {
    if (settings.weatherTestMode())
        return settings.weatherTestDay();
    if (weather)
        return weather->isDay;
    // An invalid QTime has hour -1 and so counts as night.
    return localTime.hour() >= 6 && localTime.hour() <= 17;
}

QColor glassMaterialColor() {
    return QColor::fromRgbF(0.12f, 0.12f, 0.13f, 0.62f);
}

BackgroundLook backgroundLook(const Settings& settings, IslandBackground kind,
                              const std::optional<QColor>& tint) {
    const double o = settings.opacity();
    const bool custom = settings.islandColorCustom();
    const QColor picked = settings.islandPickedColor(tint);
    const QColor fillColor = custom ? picked : QColor(Qt::black);

    BackgroundLook look;
    switch (kind) {
    case IslandBackground::classic:
        if (custom)
            look.fill = {withAlpha(picked, o), withAlpha(Settings::shade(picked), o)};
        else
            look.fill = {QColor::fromRgbF(0.17f, 0.17f, 0.17f, float(std::clamp(o, 0.0, 1.0))),
                         QColor::fromRgbF(0.02f, 0.02f, 0.02f, float(std::clamp(o, 0.0, 1.0)))};
        look.hairline = true;
        break;
    case IslandBackground::neon:
    case IslandBackground::led:
        // Opacity 0.5 is raised to 0.82, while 0.9 stays.
        look.fill = {withAlpha(Qt::black, std::max(o, kGlowFillFloor))};
        look.rim = Rim::glow;
        // The same colours Settings::islandGlowColors gives for the stored kind, here for
        // any kind, so previews of another kind glow right too.
        look.rimColors = custom ? QList<QColor>{picked, Settings::shade(picked)}
                                : glowColors(kind).value_or(QList<QColor>());
        // Custom colours run from side to side even for led; only its own colours go round.
        look.rimAngular = kind == IslandBackground::led && !custom;
        break;
    case IslandBackground::liquidGlass:
        look.fill = {glassMaterialColor()};
        look.rim = Rim::glass;
        break;
    case IslandBackground::weather:
    case IslandBackground::season:
        look.fill = {};
        break;
    case IslandBackground::solid:
    case IslandBackground::video:
        look.fill = {withAlpha(fillColor, o)};
        break;
    }
    return look;
}

SceneLook sceneLook(const Settings& settings, IslandBackground kind,
                    const std::optional<WeatherReading>& weather, const QTime& localTime, bool open,
                    bool fx) {
    SceneLook look;
    // Set before the kind is looked at, so even a look without a scene carries the interval.
    look.frameIntervalMs = open ? kOpenSceneFrameMs : kClosedSceneFrameMs;
    if (kind == IslandBackground::weather) {
        look.kind = SceneKind::weather;
        look.code = wxCode(settings, weather);
        look.isDay = wxDay(settings, weather, localTime);
        look.characterShown =
            open && WeatherCode::isRain(look.code) && settings.islandCharacterOn();
        // Filled in even while the character is hidden; characterShown alone tells whether to show
        // it.
        look.character = int(settings.rainCharacter());
        look.animated = fx && settings.weatherAnimated();
    } else if (kind == IslandBackground::season) {
        look.kind = SceneKind::season;
        look.season = settings.resolvedSeason();
        look.characterShown = look.season == Season::winter && settings.winterCharacterOn() && open;
        look.character = int(settings.winterCharacter());
        look.animated = fx;
    }
    return look;
}

std::optional<QColor> faceCustomColor(const Settings& settings, bool applyCustom) {
    if (!applyCustom || !settings.islandColorCustom())
        return std::nullopt;
    return settings.islandColorSyncMusic() ? QColor(Qt::black) : settings.islandColor();
}

// dim enters twice: multiplied into the fill's alpha here, and stored in the look for the hairline
// and glow, whose alphas the painter works out. Opacity 0.8 at dim 0.5 gives a solid fill the
// alpha 0.4.
BackgroundLook faceLook(const Settings& settings, IslandBackground bg, bool applyCustom,
                        double dim) {
    const double o = settings.opacity();
    const std::optional<QColor> custom = faceCustomColor(settings, applyCustom);
    BackgroundLook look;
    look.dim = dim;
    switch (bg) {
    case IslandBackground::solid:
        look.fill = {withAlpha(custom.value_or(QColor(Qt::black)), o * dim)};
        break;
    case IslandBackground::classic:
        // Without a custom colour the pair is the same two greys as in backgroundLook; with one it
        // is the colour and its shade.
        look.fill = {
            withAlpha(custom.value_or(QColor::fromRgbF(0.17f, 0.17f, 0.17f)), o * dim),
            withAlpha(custom ? Settings::shade(*custom) : QColor::fromRgbF(0.02f, 0.02f, 0.02f),
                      o * dim)};
        look.hairline = true;
        break;
    case IslandBackground::neon:
    case IslandBackground::led:
        // The floor is applied before dim, so a dimmed face may fall below it: opacity 0.5 and dim
        // 0.5 give 0.82 * 0.5 = 0.41.
        look.fill = {withAlpha(Qt::black, std::max(o, kGlowFillFloor) * dim)};
        look.rim = Rim::glow;
        if (applyCustom) {
            // The settings' own kind and colour decide, whichever kind this face shows.
            look.rimColors = settings.islandGlowColors(std::nullopt);
            look.rimAngular = settings.islandGlowAngular();
        } else {
            look.rimColors = glowColors(bg).value_or(QList<QColor>());
            look.rimAngular = bg == IslandBackground::led;
        }
        break;
    case IslandBackground::liquidGlass:
        // Unlike backgroundLook, this scales with the opacity and sets no glass rim.
        look.fill = {withAlpha(Qt::black, o * dim)};
        break;
    case IslandBackground::weather:
    case IslandBackground::season:
    case IslandBackground::video:
        break;
    }
    return look;
}

SceneLook faceSceneLook(const Settings& settings, IslandBackground bg, int weatherCode,
                        bool weatherDay, bool animateWeather, bool showCharacter) {
    // frameIntervalMs keeps its default, the open island's 33 ms, since a face has no closed
    // state.
    SceneLook look;
    if (bg == IslandBackground::weather) {
        look.kind = SceneKind::weather;
        look.code = weatherCode;
        look.isDay = weatherDay;
        look.characterShown =
            showCharacter && settings.islandCharacterOn() && WeatherCode::isRain(weatherCode);
        look.character = int(settings.rainCharacter());
        look.animated = animateWeather && settings.weatherAnimated();
    } else if (bg == IslandBackground::season) {
        look.kind = SceneKind::season;
        look.season = settings.resolvedSeason();
        // character and characterShown keep their defaults, whatever winterCharacterOn says.
        look.animated = animateWeather;
    }
    return look;
}

double faceSceneOpacity(const Settings& settings, double dim) {
    return std::clamp(settings.opacity() * dim, 0.0, 1.0);
}

std::array<Shadow, 2> islandShadows(double opacity, bool open) {
    const QColor black(Qt::black);
    // At opacity 1 the alphas are 0.3 and 0.22. Opening widens both blurs and moves both shadows
    // further down.
    return {Shadow{withAlpha(black, opacity * 0.3), open ? 18.0 : 10.0, QPointF(0, open ? 9 : 5)},
            Shadow{withAlpha(black, opacity * 0.22), open ? 6.0 : 3.0, QPointF(0, open ? 2 : 1)}};
}

double artworkSize(double collapsedHeight) {
    // Height 32 gives 24, 50 is held at 30 and 16 is raised to 12.
    return std::max(std::min(collapsedHeight - 8, 30.0), 12.0);
}

double artworkCorner(double collapsedHeight) {
    // A side of 30 has corner 7, and 24 has 5.6, so the shape keeps its proportions.
    return artworkSize(collapsedHeight) * 7 / 30;
}

double progress(double position, double duration) {
    // The test also keeps a zero duration from dividing; a position past the end gives more than
    // 1.
    return duration > 0 ? position / duration : 0.0;
}

std::chrono::milliseconds progressPeriod(bool playing) {
    using namespace std::chrono_literals;
    return playing ? 500ms : std::chrono::milliseconds(3600s);
}

bool showsProgress(bool enabled, double duration) {
    return enabled && duration > 1;
}

VisualizerType visualizerShown(VisualizerType chosen, const QString& gifPath) {
    if (chosen == VisualizerType::gif && gifPath.isEmpty())
        return VisualizerType::spectrograph;
    return chosen;
}

// withAlpha overwrites the alpha the effect colours came with.
QList<QColor> visualizerColors(const QList<QColor>& effectColors) {
    QList<QColor> out;
    out.reserve(effectColors.size());
    for (const QColor& color : effectColors)
        out.append(withAlpha(color, 0.95));
    return out;
}

GifFrame gifFrame(double collapsedHeight, double gifScale, double horizontalOffset,
                  double verticalOffset) {
    return {collapsedHeight * gifScale, QPointF(horizontalOffset, verticalOffset)};
}

double closedPetClearance(double slotWidth) {
    // The pet layer starts 8 in and the slot 20 in, so a slot 40 wide needs 20 - 8 + 40 = 52.
    return slotWidth > 0 ? kClosedSlotPadding - kClosedPetPadding + slotWidth : 0;
}

double closedPetHeight(double collapsedHeight, double petScale) {
    // The cap comes last and wins over both the scale and the floor of 16: height 32 at scale 1.5
    // gives 26 * 1.5 = 39, cut to 30, and height 10 at scale 1 gives 8 rather than 16.
    return std::min(std::max(collapsedHeight - 6, 16.0) * petScale, collapsedHeight - 2);
}

double petVisualizerHeight(double collapsedHeight) {
    return collapsedHeight - 4;
}

double openPetHeight(double petScale) {
    return 38 * petScale;
}

QString slotViewName(CompactSlot slot) {
    switch (slot) {
    case CompactSlot::clock:
        return QStringLiteral("MiniClockView");
    case CompactSlot::battery:
        return QStringLiteral("MiniBatteryView");
    case CompactSlot::weather:
        return QStringLiteral("MiniWeatherView");
    case CompactSlot::water:
        return QStringLiteral("MiniWaterView");
    case CompactSlot::ticker:
        return QStringLiteral("MiniTickerView");
    case CompactSlot::systemMonitor:
        return QStringLiteral("MiniSystemMonitorView");
    case CompactSlot::none:
        break;
    }
    return {};
}

QVariantList colorVariants(const QList<QColor>& colors) {
    QVariantList list;
    list.reserve(colors.size());
    for (const QColor& color : colors)
        list.append(color);
    return list;
}

// An entry that does not convert to QColor becomes an invalid colour, so positions and length are
// kept.
QList<QColor> colorsFromVariants(const QVariantList& list) {
    QList<QColor> colors;
    colors.reserve(list.size());
    for (const QVariant& value : list)
        colors.append(value.value<QColor>());
    return colors;
}

} // namespace nimbrel::IslandLooks
