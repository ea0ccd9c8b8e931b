#pragma once

#include "app/Drawing/NotchShape.h"
#include "app/Settings/SettingsValues.h"
#include "app/Settings/Values/WeatherValues.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <array>
#include <chrono>
#include <optional>

namespace nimbrel {

class Settings;

// The rules behind the island's looks: which background is painted and with what, the two
// shadows under it, and the numbers of the compact pieces beside the notch. The QML views
// only bind to what these give (through BackgroundLook and CompactLook).
namespace IslandLooks {

// ---- background -------------------------------------------------------------------------

// The current weather as far as the background paints it; none while there is no data.
struct WeatherReading {
    int code = 3;
    bool isDay = true;
};

// The colour of the playing track's artwork, or none while no track has a title.
std::optional<QColor> artworkTint(const QString& title, const QColor& artworkColor);
// The WMO code to paint: the test code in weather test mode, else the current weather's,
// else 3 (overcast).
int wxCode(const Settings& settings, const std::optional<WeatherReading>& weather);
// Day or night: the test flag in weather test mode, else the current weather's, else day
// exactly from 06:00 to 17:59 of `localTime`.
bool wxDay(const Settings& settings, const std::optional<WeatherReading>& weather,
           const QTime& localTime);

enum class Rim { none, glow, glass };

// What one island background paints, front to back inside the outline.
struct BackgroundLook {
    // The fill: one colour is plain, two are a vertical gradient from top to bottom. The
    // island opacity is already in the colours.
    QList<QColor> fill;
    // A white hairline along the outline (classic).
    bool hairline = false;
    Rim rim = Rim::none;
    // The glow rim's colours and whether they go round the centre (else leading to
    // trailing).
    QList<QColor> rimColors;
    bool rimAngular = false;
    // Scales the hairline and the blurred layer of the glow rim (a dimmed preview face);
    // the island itself always draws them at 1.
    double dim = 1;

    friend bool operator==(const BackgroundLook&, const BackgroundLook&) = default;
};

// The hairline of the classic background: white at 0.1, 1 point wide.
inline constexpr double kHairlineAlpha = 0.1;
inline constexpr double kHairlineWidth = 1;
// The neon and led fills never go more transparent than this.
inline constexpr double kGlowFillFloor = 0.82;

// Linux has no system glass and no backdrop material that an X11 client can ask for, so
// the glass background paints what the material looks like over a dark desktop: a
// neutral dark grey, translucent, not scaled by the island opacity (the material never
// was), under the glass rim.
QColor glassMaterialColor();

// The look of background `kind` with the settings' colours and opacity and the artwork
// tint. The weather and season bodies are left unfilled: their scene paints the gradient
// (sceneLook). The video background needs a model that does not exist yet and paints as
// solid.
BackgroundLook backgroundLook(const Settings& settings, IslandBackground kind,
                              const std::optional<QColor>& tint);

// What the weather and season backgrounds paint over the island: the gradient of the
// weather or the season, the character (only on the open island, in the rain or in
// winter, when switched on), and the animated sky.
enum class SceneKind { none, weather, season };
inline constexpr int kOpenSceneFrameMs = 33;
inline constexpr int kClosedSceneFrameMs = 66;
struct SceneLook {
    SceneKind kind = SceneKind::none;
    int code = 3;
    bool isDay = true;
    Season season = Season::spring;
    bool characterShown = false;
    // The case index of the rain or winter character.
    int character = 0;
    // The sky is drawn (the island's effects are on, and for the weather the animation).
    bool animated = false;
    // Milliseconds between the sky's frames: 30 a second on the open island; on the closed
    // one, a thin strip where a drop crosses in a few frames anyway, half as many, because
    // every frame redraws the whole island window.
    int frameIntervalMs = kOpenSceneFrameMs;

    friend bool operator==(const SceneLook&, const SceneLook&) = default;
};
SceneLook sceneLook(const Settings& settings, IslandBackground kind,
                    const std::optional<WeatherReading>& weather, const QTime& localTime, bool open,
                    bool fx);

// ---- preview faces ------------------------------------------------------------------

// A preview face of the background chooser draws background `bg` (not necessarily the
// stored one) with the stored colours and opacity; `dim` scales the opacities, and
// `applyCustom` says whether the user's custom colour applies to this face at all.
//
// The custom body colour of the solid and classic faces: none unless `applyCustom` and the
// custom colour are on; black while it follows the music, since a face plays no track.
std::optional<QColor> faceCustomColor(const Settings& settings, bool applyCustom);

// The body of a face. Linux has no glass material, so liquid glass is plain black there.
// Weather, season and video leave the body unfilled: their scene paints it.
BackgroundLook faceLook(const Settings& settings, IslandBackground bg, bool applyCustom,
                        double dim);

// The weather or season scene of a face (SceneKind::none for the other kinds): the code and
// day given, the rain character only when `showCharacter` is on, it rains and the character
// is switched on; the sky animated when `animateWeather` (and, for weather, the weather
// animation setting) allows. A face never shows the winter character.
SceneLook faceSceneLook(const Settings& settings, IslandBackground bg, int weatherCode,
                        bool weatherDay, bool animateWeather, bool showCharacter);

// The opacity of a face's scene (weather, season, video): the island opacity times `dim`.
double faceSceneOpacity(const Settings& settings, double dim);

struct Shadow {
    QColor color;
    double radius = 0; // blur radius in points
    QPointF offset;

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// The island's two shadows, the wide one first, for island opacity `opacity`.
std::array<Shadow, 2> islandShadows(double opacity, bool open);

// ---- compact pieces ------------------------------------------------------------------

// The outline every compact content is clipped to.
inline constexpr double kClosedTopRadius = 11;
inline constexpr double kClosedBottomRadius = 20;
// The closed island's pet layer is padded this much from the island's sides, the slot row
// 20 from them.
inline constexpr double kClosedPetPadding = 8;
inline constexpr double kClosedSlotPadding = 20;
// The room the closed island's pet keeps free at one side for a slot `slotWidth` wide
// (none for no slot), in the pet layer's coordinates.
double closedPetClearance(double slotWidth);

// Side of the compact artwork for the collapsed height: height − 8 within 12 … 30.
double artworkSize(double collapsedHeight);
// Its corner radius, 7/30 of the side.
double artworkCorner(double collapsedHeight);

// The fraction of the track played: position / duration, 0 without a duration.
double progress(double position, double duration);
// How often the progress line is redrawn: twice a second while playing, hourly when
// paused.
std::chrono::milliseconds progressPeriod(bool playing);
// The progress line shows only when switched on and the track is longer than a second.
bool showsProgress(bool enabled, double duration);

// The visualiser actually shown: a GIF without a file falls back to the spectrograph.
VisualizerType visualizerShown(VisualizerType chosen, const QString& gifPath);
// The visualiser's colours: the effect colours at opacity 0.95, in order.
QList<QColor> visualizerColors(const QList<QColor>& effectColors);

// The square frame of the GIF visualiser and how far it is moved.
struct GifFrame {
    double side = 0;
    QPointF offset;

    friend bool operator==(const GifFrame&, const GifFrame&) = default;
};
GifFrame gifFrame(double collapsedHeight, double gifScale, double horizontalOffset,
                  double verticalOffset);

// Heights of the pets: walking on the closed island, as the visualiser, on the open
// island.
double closedPetHeight(double collapsedHeight, double petScale);
double petVisualizerHeight(double collapsedHeight);
double openPetHeight(double petScale);

// The name of the view that shows a compact slot; empty for none. (The visualiser's view is
// named by app/Music/VisualizerViews.h.)
QString slotViewName(CompactSlot slot);

// Colour lists as QML reads and writes them.
QVariantList colorVariants(const QList<QColor>& colors);
QList<QColor> colorsFromVariants(const QVariantList& list);

} // namespace IslandLooks
} // namespace nimbrel
