/*
 * Derives a track's key, abilities and position from the record's fields on demand, without
 * changing them, beside the helpers that clean text and convert numbers.
 */
#include "app/Music/NowPlaying.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel {

QString joinKeyParts(const QStringList& parts) {
    QStringList escaped;
    escaped.reserve(parts.size());
    for (QString part : parts) {
        // Backslashes go first, or those added for '|' would be doubled; the parts "a|b" and "c"
        // become a\|b|c.
        part.replace(u'\\', QStringLiteral("\\\\"));
        part.replace(u'|', QStringLiteral("\\|"));
        escaped.append(part);
    }
    return escaped.join(u'|');
}

QString sanitizedField(const QString& text, qsizetype maxChars) {
    QString out = text.left(maxChars);
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return out.trimmed();
}

double epochSeconds(const QDateTime& time) {
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

qint64 roundHalfAway(double value) {
    if (!std::isfinite(value))
        return 0;
    const double r = std::round(value); // std::round rounds halves away from zero
    // Stops short of 2^63 (about 9.22e18), since casting a value out of range is undefined.
    if (r >= 9.2e18 || r <= -9.2e18)
        return 0;
    return static_cast<qint64>(r);
}

QString NowPlaying::trackKey() const {
    return joinKeyParts({app, title, artist, album});
}

bool NowPlaying::isWebMusicApp() const {
    return isBrowser() && !artist.isEmpty() && !album.isEmpty() && duration > 1;
}

bool NowPlaying::supportsSkip() const {
    // A browser counts only with an artist, an album and a length over 1 s.
    return !title.isEmpty() && !(isBrowser() && !isWebMusicApp()) && !app.isEmpty();
}

bool NowPlaying::canSeek() const {
    // Any MPRIS player that says it can seek is reachable here, not only the two named
    // players: SetPosition is part of the common interface.
    return !title.isEmpty() && duration > 1 && playerCanSeek;
}

double NowPlaying::liveElapsed(double atSeconds) const {
    double t = elapsed;
    // An unknown rate counts as 1: elapsed 10 anchored at 100 reads 15 at 105.
    if (isPlaying && timestamp > 0)
        t += (atSeconds - timestamp) * (rate > 0 ? rate : 1.0);
    t = std::max(t, 0.0);
    // With an unknown duration of 0, the position stays 0.
    return std::min(t, duration);
}

} // namespace nimbrel
