/*
 * Defines the logging category that the scene code writes to.
 */
#include "app/Scenes/SceneLog.h"

namespace nimbrel {
Q_LOGGING_CATEGORY(lcScenes, "nimbrel.scenes")
} // namespace nimbrel
