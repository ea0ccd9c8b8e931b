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

// What slicing one sheet may make. A sheet within the caps above can still cut into
// millions of tiny frames (4096 × 4096 pixels of one-pixel frames: 4 million images, over a
// gigabyte kept for the life of the process), so a sheet past any of these is refused
// before its frames are made. A pet is drawn at most about 110 points tall: 256 frames of
// 128 × 128 pixels fit the byte budget, and real packs use a few dozen frames.
inline constexpr int kMaxFramesPerClip = 256;
inline constexpr int kMaxFramesPerPack = 1024;
// The decoded frames of one sheet: each frame's pixels plus what an image costs besides.
inline constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
inline constexpr qint64 kFrameOverheadBytes = 256;

struct SliceLimits {
    int framesPerClip = kMaxFramesPerClip;
    int framesPerPack = kMaxFramesPerPack;
    qint64 frameBytes = kMaxFrameBytes;
};

struct Sliced {
    QList<PetFrames> clips; // empty when refused
    PetRefusal refusal = PetRefusal::none;
};

// The clips of `image` (possibly none), or a refusal when they would pass `limits`.
Sliced sliceWithin(const QImage& image, int alphaThreshold = kAlphaThreshold,
                   const SliceLimits& limits = {});
// The clips of `image` within the default limits; none when it is refused.
QList<PetFrames> slice(const QImage& image, int alphaThreshold = kAlphaThreshold);
// Maximal runs of true flags as half-open ranges, in order.
std::vector<std::pair<int, int>> segments(const std::vector<bool>& flags);

// The manifest in `json`, when it is an object with "id", "displayName" and
// "spritesheetPath" as strings.
std::optional<PetManifest> parseManifest(const QByteArray& json);
// True for a sheet path that stays inside the pack folder: relative, no ".." or "." part.
bool isInsidePack(const QString& spritesheetPath);
// A sheet read within the size caps: the image, or a null image and why.
struct SheetRead {
    QImage image;
    PetRefusal fault = PetRefusal::none;
};
// Decodes a sheet within the size caps; a null image when it is not one or too large.
QImage decodeSheet(const QByteArray& bytes);
QImage readSheetFile(const QString& path);
SheetRead readSheetChecked(const QString& path);
// The manifest of the pack folder `directory`, or why there is none.
struct ManifestRead {
    std::optional<PetManifest> manifest;
    PetRefusal fault = PetRefusal::none;
};
ManifestRead readManifestChecked(const QString& directory);
// The manifest of the pack folder `directory`, when it has a usable one.
std::optional<PetManifest> readManifest(const QString& directory);
struct PackLoad {
    std::optional<PetPack> pack;
    // Why there is no pack; none when there is one.
    PetRefusal refusal = PetRefusal::none;
};
// The sliced pack of `directory`, or nothing and why when the folder holds no usable pack.
PackLoad loadPackChecked(const QString& directory, const SliceLimits& limits = {});
std::optional<PetPack> loadPack(const QString& directory);

} // namespace PetSpriteSlicer
} // namespace nimbrel
