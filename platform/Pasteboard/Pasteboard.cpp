/*
 * Compares the hint's payload with the secret marker, ignoring surrounding whitespace.
 */
#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

bool isConcealedHint(const QByteArray& payload) {
    return payload.trimmed() == kConcealedHintSecret;
}

} // namespace nimbrel
