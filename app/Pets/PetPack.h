#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace nimbrel {

// Why a pack whose sheet decoded is still not used: slicing it would make too much.
enum class PetRefusal {
    none,
    clipFrames, // one clip would have more than its frame limit
    packFrames, // the whole pack would have more frames than its limit
    frameBytes, // its frames would take more memory than their budget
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
