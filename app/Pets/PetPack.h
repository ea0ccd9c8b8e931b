#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace nimbrel {

// Why a pack in the pets folder is not used.
enum class PetRefusal {
    none,
    // Its sheet decoded, but slicing it would make too much.
    clipFrames, // one clip would have more than its frame limit
    packFrames, // the whole pack would have more frames than its limit
    frameBytes, // its frames would take more memory than their budget
    // Its pet.json or its sheet cannot be used.
    manifestUnreadable, // pet.json is missing, not a regular file, or cannot be read
    manifestTooLarge,   // pet.json is larger than its cap
    manifestInvalid,    // pet.json is not a JSON object with the three texts it needs
    manifestOtherId,    // pet.json names another pack than its folder does
    sheetOutside,       // the sheet's path leaves the pack folder
    sheetUnreadable,    // the sheet is missing, not a regular file, or cannot be read
    sheetTooLarge,      // the sheet's file or its pixels are beyond their caps
    sheetDamaged,       // the sheet is not an image that decodes
    sheetEmpty,         // the sheet has no solid pixel, so no frame
};

// One animation of a pack: its frames left to right, each a copy of its sheet rectangle.
using PetFrames = QList<QImage>;

// An installed pack sliced into clips (top to bottom). Every clip has at least one frame
// and every pack at least one clip. One sheet pixel is one point before the views scale it.
struct PetPack {
    QString id;
    QString displayName;
    QList<PetFrames> clips;
    QString directory;
};

// The frames of one clip as QML passes them around. Views compare clips by their images'
// cache keys, so handing the same clip again keeps an animation where it was.
struct PetClip {
    Q_GADGET
    Q_PROPERTY(int frameCount READ frameCount CONSTANT)
public:
    PetFrames frames;
    int frameCount() const { return int(frames.size()); }
    bool operator==(const PetClip& other) const;
};

} // namespace nimbrel

Q_DECLARE_METATYPE(nimbrel::PetClip)
