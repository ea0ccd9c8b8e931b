#pragma once

#include "app/Aquarium/AquariumModel.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace nimbrel::SwimmingTank {

// Bigger species are drawn larger and swim more slowly.
double sizeFactor(FishSpecies species);

// Where and how one fish is drawn at a moment: every value is a closed formula of the
// time and the fish's own stored values, so two tanks showing the same fish agree.
struct Sprite {
    QPointF centre;        // in points of the tank
    QSizeF size;           // 1.6 h × h
    bool mirrored = false; // swimming left
    int frame = 0;
    bool hungry = false;
    double opacity = 1;
};
// t: seconds since 2001-01-01 UTC; `now` decides hunger, only in an interactive tank.
Sprite sprite(const Fish& fish, double t, QSizeF tank, bool interactive, const QDateTime& now);

// One fish with its glow, mirror, dimming and sleep mark.
void paintFish(QPainter& painter, const Fish& fish, const Sprite& sprite);
// The fish of a tank (later ones in front), over nothing.
void paintFishes(QPainter& painter, const QList<Fish>& fish, double t, QSizeF tank,
                 bool interactive, const QDateTime& now);

// The gradient and seabed of a tank, drawn once per size into an image at `scale` device
// pixels a point (bounded, so a huge item cannot allocate without limit).
QImage stillWater(QSizeF tank, double scale);
inline constexpr int kMaxImageSide = 4096;

// Everything, back to front: water, kelp, bubbles, fish. Used by the sheets; the live item
// keeps the still water in an image instead.
void paint(QPainter& painter, QSizeF tank, const QList<Fish>& fish, double t, bool interactive,
           const QDateTime& now);

// Seconds since 2001-01-01 UTC of a moment.
double referenceSeconds(const QDateTime& moment);

} // namespace nimbrel::SwimmingTank
