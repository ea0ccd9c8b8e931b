/*
 * Finds the lyric line for a moment by binary search, and holds the small rules for sync offsets
 * and shown text.
 */
#include "app/Music/LyricTiming.h"

namespace nimbrel::LyricTiming {

int lineIndexAt(const LyricLines& lines, double lyricTime) {
    qsizetype low = 0;
    qsizetype high = lines.size() - 1;
    // Holds the best match so far; among equal times the last wins: times 1, 3, 3, 7 asked at 3
    // give index 2.
    qsizetype answer = -1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        if (lines[middle].time <= lyricTime) {
            answer = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return int(answer);
}

double calibratedSync(double currentSync, double difference) {
    if (difference > kMinDifference && difference < kMaxDifference)
        return difference >= 0 ? difference : 0.0;
    return currentSync;
}

QString displayText(const LyricLine& line) {
    return line.text.isEmpty() ? QStringLiteral("\u266A") : line.text;
}

} // namespace nimbrel::LyricTiming
