#pragma once

#include "app/Pets/PetPack.h"

#include <QByteArray>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

namespace nimbrel {

// What pet.json says of a pack. Other keys are kept in the file but not read.
struct PetManifest {
    QString id;
    QString displayName;
    QString description;
    QString spritesheetPath;
};

// Finds the clips and frames of a sprite sheet from its transparency alone: rows with no
// solid pixel separate clips, columns with none (within a clip's rows) separate frames.
namespace PetSpriteSlicer {

// Alpha above this counts as solid; packs and thumbnails always use it.
inline constexpr int kAlphaThreshold = 16;
// A sheet may not be larger than this on either side, nor its file larger than
// kMaxSheetBytes: a small compressed file can otherwise decode to gigabytes.
inline constexpr int kMaxSheetSide = 4096;
inline constexpr qint64 kMaxSheetBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxManifestBytes = 256 * 1024;

// The clips of `image` (possibly none).
QList<PetFrames> slice(const QImage& image, int alphaThreshold = kAlphaThreshold);
// Maximal runs of true flags as half-open ranges, in order.
std::vector<std::pair<int, int>> segments(const std::vector<bool>& flags);

// The manifest in `json`, when it is an object with "id", "displayName" and
// "spritesheetPath" as strings.
std::optional<PetManifest> parseManifest(const QByteArray& json);
// True for a sheet path that stays inside the pack folder: relative, no ".." or "." part.
bool isInsidePack(const QString& spritesheetPath);
// Decodes a sheet within the size caps; a null image when it is not one or too large.
QImage decodeSheet(const QByteArray& bytes);
QImage readSheetFile(const QString& path);
// The manifest of the pack folder `directory`, when it has a usable one.
std::optional<PetManifest> readManifest(const QString& directory);
// The sliced pack of `directory`, or nothing when the folder holds no usable pack.
std::optional<PetPack> loadPack(const QString& directory);

} // namespace PetSpriteSlicer
} // namespace nimbrel
