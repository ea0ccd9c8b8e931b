#pragma once

#include "app/Settings/Values/GridPage.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

namespace TileContentValues {
Q_NAMESPACE
QML_NAMED_ELEMENT(TileView)

// Which view fills a tile. Capitalised, as QML reads enumerators only so.
enum class TileView {
    Pokemon,
    MusicArt,  // the album art alone; a tap plays or pauses
    MusicIcon, // a music note: no track on a small tile
    MusicPlayer,
    MusicEmpty,
    MiniClock,
    Clock,
    WeatherIcon, // a cloud: no weather yet on a small or wide tile
    WeatherSmall,
    WeatherWide,
    WeatherFull,
    LinksCount, // the grid symbol over the number of links
    LinksGrid,
    WaterSmall,
    WaterWide,
    WaterTall,
    AgentMonitor,
    Ticker,
    SystemMonitor,
};
Q_ENUM_NS(TileView)

} // namespace TileContentValues

using TileContentValues::TileView;

// How each nook widget is fitted into a tile of each size: small and wide tiles (fewer
// than four cells) get reduced views, larger ones the widget's own view.
namespace TileContent {

int cellCount(TileSize size);
// Small and wide tiles.
bool isReduced(TileSize size);

// There is a track whenever the player reports a title, playing or paused.
TileView viewFor(NookWidget widget, TileSize size, bool hasTrack, bool hasWeather);

// Space between the tile's edge and its content.
double padding(TileSize size);

// Music: the side of the album art on a small tile, whatever the padding.
double musicArtSide(double w, double h);
// The art size the player is asked for; none lets the player choose.
std::optional<double> musicPlayerArtSize(double h, bool fitArtToHeight);
// The compact player on small, wide and square tiles.
bool musicPlayerCompact(TileSize size);

// The colour of the small clocks: the artwork's colour when the clock follows the music
// and a track is known, else the custom colour when that is on, else white.
QColor clockTint(bool syncMusic, const QString& trackTitle, const QColor& artworkColor,
                 bool customColor, const QColor& clockColor);

// Quick links on wide and larger tiles: the wide tile always draws plain circles without
// names; larger tiles follow the settings.
QuickLinksTheme linksTheme(TileSize size, QuickLinksTheme chosen);
bool linksShowName(TileSize size, bool chosen);

} // namespace TileContent

} // namespace nimbrel
