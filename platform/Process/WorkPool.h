#pragma once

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

} // namespace nimbrel
