#pragma once

#include <functional>

class QThreadPool;

namespace nimbrel {

// The threads our own background work runs on (decoding pictures, scanning folders,
// writing files). Not Qt's global pool: Qt paints with that one (it splits larger fills
// and image scalings across it and waits for them), the island keeps it to one thread,
// and a long job of ours there would hold up a frame.
QThreadPool& workPool();

// Qt's global pool down to one thread, for the island's process: its frames are small, and
// handing a fill to four threads and waiting for them cost more than the fill (the open
// island over the weather sky took a third less CPU on one). Called once at start-up.
void keepQtPaintingPoolSmall();

// Runs `paint` on the thread of Qt's global pool while the caller waits. Qt's painter
// hands every larger fill to that pool and waits for it, unless it already runs there, so
// a picture made of many fills (a sky of a hundred soft puffs, a shadow blurred and laid)
// costs one hand-over instead of one per fill. Only for work that paints on images: it may
// read the caller's objects (the caller waits), but must not touch a window or a graphics
// context. Where it already runs on that pool it runs at once.
void paintInPlace(const std::function<void()>& paint);

} // namespace nimbrel
