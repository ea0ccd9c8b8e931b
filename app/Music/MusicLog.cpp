/*
 * Defines the music logging category, which Qt filter rules select by name.
 */
#include "app/Music/MusicLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcMusic, "nimbrel.music")
} // namespace nimbrel
