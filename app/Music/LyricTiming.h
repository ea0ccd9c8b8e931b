#pragma once

#include "app/Music/LyricsFetcher.h"

#include <optional>

namespace nimbrel::LyricTiming {

// Each line shows this much before its tag time.
inline constexpr double kLead = 0.15;
// A measured offset outside (kMinDifference, kMaxDifference) is a bad measurement.
inline constexpr double kMinDifference = -0.8;
inline constexpr double kMaxDifference = 3.0;

// Index of the last line whose time is at or before `lyricTime`; -1 before the first
// line or without lines. `lines` must be sorted by time.
int lineIndexAt(const LyricLines& lines, double lyricTime);

// The lyric time for a live position: position + sync + kLead.
inline double lyricTimeFor(double liveElapsed, double sync) {
    return liveElapsed + sync + kLead;
}

// The sync offset after one measurement of how far the player runs ahead of our
// estimate: the difference when it lies strictly inside the window (negatives become 0),
// else the current offset unchanged.
double calibratedSync(double currentSync, double difference);

// The shown text of a line: its words, or a note sign for an instrumental gap.
QString displayText(const LyricLine& line);

} // namespace nimbrel::LyricTiming
