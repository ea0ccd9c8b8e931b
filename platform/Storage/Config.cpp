/*
 * Builds the one default Config on first use and shares it.
 */
#include "platform/Storage/Config.h"

namespace nimbrel {

const Config& Config::shared() {
    static const Config config;
    return config;
}

} // namespace nimbrel
