#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace nimbrel {

// The scenes that come with the program: short looping clips we draw ourselves from the
// weather and season skies over rows of hills. scripts/scene-clips renders their frames
// (nimbrel_scene_frames) and encodes them into resources/scenes/vid-<slug>.mp4, which the
// scene libraries carry and install into their caches like a download. Both catalogues list
// them first. Their posters are the clips' first frames.
struct OwnScene {
    QString slug;
    QString name;
    double anchorY = 0.45;
};

namespace OwnScenes {

// One loop of every clip, in seconds; a clip plays it over and over.
inline constexpr double kLoopSeconds = 8.0;
// The seconds at the start of a loop over which the end of the sky blends into the start,
// so the loop has no seam.
inline constexpr double kBlendSeconds = 2.0;

const QList<OwnScene>& all();
std::optional<OwnScene> find(const QString& slug);
bool isOwn(const QString& slug);
// slug → the clip the program carries (a resource path), for each of our scenes whose clip
// is there.
QHash<QString, QString> bundledClips();

// The frame at `t` seconds into the loop (taken modulo the loop), filling `rect`. Nothing is
// drawn for a slug that is not ours.
void paintFrame(QPainter& painter, const QRectF& rect, const QString& slug, double t);

} // namespace OwnScenes
} // namespace nimbrel
