#include "app/Music/Player/PlayerMath.h"

#include "app/Music/LyricTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel::PlayerMath {

namespace {
double clamp01(double value) {
    if (!std::isfinite(value))
        return value > 0 ? 1 : 0;
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

QString timeText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Far beyond any track, but keep the conversion defined.
    const double capped = std::min(seconds, double(std::numeric_limits<qint64>::max() / 2));
    const auto whole = qint64(std::trunc(capped));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

SeekBarState seekBarState(double liveElapsed, double duration, std::optional<double> dragFraction,
                          bool canSeek, bool hover) {
    SeekBarState s;
    if (dragFraction) {
        s.fraction = clamp01(*dragFraction);
        s.shownElapsed = s.fraction * duration;
    } else {
        s.fraction = duration > 0 ? clamp01(liveElapsed / duration) : 0;
        s.shownElapsed = liveElapsed;
    }
    s.active = canSeek && (hover || dragFraction.has_value());
    return s;
}

std::optional<double> dragFraction(double x, double barWidth, bool canSeek) {
    if (!canSeek || !(barWidth > 0) || std::isnan(x))
        return std::nullopt;
    return clamp01(x / barWidth);
}

std::optional<double> seekTarget(double x, double barWidth, double duration, bool canSeek) {
    const auto fraction = dragFraction(x, barWidth, canSeek);
    if (!fraction || !std::isfinite(duration))
        return std::nullopt;
    return *fraction * duration;
}

LyricRowStyle lyricRowStyle(int role, bool compact) {
    LyricRowStyle s;
    if (role == 0) {
        s.pointSize = compact ? 14.5 : 16.5;
        s.bold = true;
        s.opacity = 1.0;
        s.maxLines = 2;
        s.minScale = 0.85;
        return s;
    }
    s.pointSize = compact ? 11.5 : 12.5;
    s.bold = false;
    s.maxLines = 1;
    s.minScale = 1;
    // Lines still to come are brighter than lines already sung.
    if (role == 1)
        s.opacity = 0.6;
    else if (role >= 2)
        s.opacity = 0.35;
    else if (role == -1)
        s.opacity = 0.3;
    else
        s.opacity = 0.16;
    return s;
}

QString lyricRowText(const LyricLines& lines, int j, int anchor) {
    static const QString note = QStringLiteral("♪");
    if (j == -1 && j == anchor)
        return note;
    if (j < 0 || j >= lines.size())
        return QStringLiteral(" ");
    return LyricTiming::displayText(lines[j]);
}

double lyricBlockHeight(int span, double currentRowHeight, double sideRowHeight, bool compact) {
    const int sides = 2 * std::max(span, 0);
    return 2 * kLyricBlockMargin + currentRowHeight + sides * sideRowHeight +
           sides * lyricRowSpacing(compact);
}

int lyricSpanThatFits(double available, double currentRowHeight, double sideRowHeight,
                      bool compact) {
    for (int span = compact ? 1 : 2; span > 0; --span) {
        if (lyricBlockHeight(span, currentRowHeight, sideRowHeight, compact) <= available)
            return span;
    }
    return 0;
}

PlayerLayout playerLayout(const PlayerInputs& in) {
    PlayerLayout l;
    l.artEdge = in.artSize.value_or(in.compact ? 88 : 126);
    l.artCorner = in.compact ? 12 : 16;
    l.rowSpacing = in.compact ? 12 : 18;
    l.stackSpacing = in.tight ? 2 : 3;
    l.spacerMin = in.tight ? 1 : 4;
    l.titleGap = in.tight ? 0 : (in.compact ? 3 : 5);
    l.controlsGap = in.tight ? 0 : 1;
    l.panelShown = !in.tight && in.lyricsEnabled && in.lyricsPanel && in.hasLyrics;
    l.lyricTitle = in.lyricsEnabled;
    l.titleTwoLines = !in.artSize.has_value() && !in.tight;
    l.seekBarShown = in.duration > 1 && in.showProgressBar;
    l.lyricButtonShown = !in.tight && in.lyricsEnabled;
    l.lyricButtonEnabled = in.hasLyrics;
    l.lyricButtonOpacity = in.hasLyrics ? 1 : kLyricButtonDimmedOpacity;
    l.lyricButtonHelpKey = !in.hasLyrics && in.lyricsNotFound
                               ? QStringLiteral("mediaui.lyricsNotFound")
                               : QStringLiteral("mediaui.lyricsPanel");
    l.artistLine = in.artist.isEmpty() ? in.app : in.artist;
    l.albumLine = in.album.isEmpty() ? in.app : in.album;
    // The lyric panel takes the artwork's place, and the column the whole width.
    if (in.width > 0)
        l.columnWidth =
            std::max(0.0, l.panelShown ? in.width : in.width - l.artEdge - l.rowSpacing);
    QList<double> buttons;
    if (in.supportsSkip)
        buttons << kSkipButtonWidth;
    buttons << kPlayButtonWidth;
    if (in.supportsSkip)
        buttons << kSkipButtonWidth;
    if (l.lyricButtonShown)
        buttons << kLyricButtonWidth;
    buttons << kCloseButtonWidth;
    l.controls = controlRowFit(buttons, in.width > 0 ? l.columnWidth : 0);
    return l;
}

ControlRowFit controlRowFit(const QList<double>& buttonWidths, double available) {
    double buttons = 0;
    for (const double w : buttonWidths)
        buttons += w;
    const double gaps = double(std::max<qsizetype>(0, buttonWidths.size() - 1));
    ControlRowFit fit;
    fit.width = buttons + gaps * kControlSpacing;
    if (available <= 0 || fit.width <= available)
        return fit;
    if (gaps > 0 && buttons + gaps * kControlMinSpacing <= available) {
        fit.spacing = (available - buttons) / gaps;
        fit.width = available;
        return fit;
    }
    fit.spacing = kControlMinSpacing;
    const double natural = buttons + gaps * kControlMinSpacing;
    fit.scale = natural > 0 ? available / natural : 1;
    fit.width = available;
    return fit;
}

} // namespace nimbrel::PlayerMath
