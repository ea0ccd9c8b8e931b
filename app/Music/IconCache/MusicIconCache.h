#pragma once

#include <QImage>
#include <QString>

namespace nimbrel {

// Turns pictures the program carries as base64 PNG text (the music-app chooser's icons, the
// water reminder's characters) into images, once per picture: every later call with the
// same text returns the same image without decoding again. Text that is not plain base64
// (a line break is enough), bytes that are no picture and pictures beyond the size limit all
// give an empty image, which is kept too, so a bad text is not decoded again. Never empties.
// Main thread only.
namespace MusicIconCache {

// Longest text decoded, and the largest picture made from it, in pixels per side.
inline constexpr qsizetype maxTextLength = 4 * 1024 * 1024;
inline constexpr int maxSide = 2048;

QImage image(const QString& base64);
// How many texts have been decoded so far (each at most once).
int decodeCount();

} // namespace MusicIconCache
} // namespace nimbrel
