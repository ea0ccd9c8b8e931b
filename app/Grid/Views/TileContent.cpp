/*
 * Decides how a widget is drawn in a grid tile from the tile's size and a few facts the caller
 * passes in. The functions keep no state, so they can be called in whatever order. Most choices
 * turn on isReduced(), which counts the tile's cells; the rest name sizes directly where the limit
 * lies elsewhere.
 */
#include "app/Grid/Views/TileContent.h"

#include <algorithm>

namespace nimbrel::TileContent {

int cellCount(TileSize size) {
    return tileArea(size);
}

bool isReduced(TileSize size) {
    return cellCount(size) < 4;
}

TileView viewFor(NookWidget widget, TileSize size, bool hasTrack, bool hasWeather) {
    const bool reduced = isReduced(size);
    switch (widget) {
    case NookWidget::pokemon:
        return TileView::Pokemon;
    case NookWidget::music:
        // Only the small tile loses the player, so this tests the size itself and not `reduced`; a
        // wide tile still gets MusicPlayer.
        if (size == TileSize::small)
            return hasTrack ? TileView::MusicArt : TileView::MusicIcon;
        return hasTrack ? TileView::MusicPlayer : TileView::MusicEmpty;
    case NookWidget::clock:
        return reduced ? TileView::MiniClock : TileView::Clock;
    case NookWidget::weather:
        // The full view is chosen without looking at hasWeather; only reduced tiles switch to the
        // icon.
        if (!reduced)
            return TileView::WeatherFull;
        if (!hasWeather)
            return TileView::WeatherIcon;
        return size == TileSize::wide ? TileView::WeatherWide : TileView::WeatherSmall;
    case NookWidget::quickLinks:
        return size == TileSize::small ? TileView::LinksCount : TileView::LinksGrid;
    case NookWidget::water:
        if (size == TileSize::small)
            return TileView::WaterSmall;
        return size == TileSize::wide ? TileView::WaterWide : TileView::WaterTall;
    case NookWidget::agentMonitor:
        return TileView::AgentMonitor;
    case NookWidget::ticker:
        return TileView::Ticker;
    case NookWidget::systemMonitor:
        return TileView::SystemMonitor;
    }
    // Reached only by a value outside the cases above, such as an integer cast to the enum.
    return TileView::Ticker;
}

double padding(TileSize size) {
    return size == TileSize::small ? 5 : 8;
}

double musicArtSide(double w, double h) {
    return std::min(w, h) - 6;
}

std::optional<double> musicPlayerArtSize(double h, bool fitArtToHeight) {
    if (!fitArtToHeight)
        return std::nullopt;
    // 16 is left free of the height, but the art never goes below 56: a height of 80 gives 64, one
    // of 60 gives 56 and not 44.
    return std::max(h - 16, 56.0);
}

bool musicPlayerCompact(TileSize size) {
    // Not the same set as isReduced(): the square tile is included here too.
    return size == TileSize::small || size == TileSize::wide || size == TileSize::square;
}

QColor clockTint(bool syncMusic, const QString& trackTitle, const QColor& artworkColor,
                 bool customColor, const QColor& clockColor) {
    if (syncMusic && !trackTitle.isEmpty())
        return artworkColor;
    if (customColor)
        return clockColor;
    return Qt::white;
}

QuickLinksTheme linksTheme(TileSize size, QuickLinksTheme chosen) {
    return isReduced(size) ? QuickLinksTheme::circle : chosen;
}

bool linksShowName(TileSize size, bool chosen) {
    return isReduced(size) ? false : chosen;
}

} // namespace nimbrel::TileContent
