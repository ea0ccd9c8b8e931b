/*
 * Loads the groups through loadGroups from kBundledDirectory, keeping nothing between calls.
 */
#include "app/Localization/BundledSources.h"

namespace nimbrel::L10n {

QList<TextGroup> bundledGroups() {
    return loadGroups(QString::fromLatin1(kBundledDirectory));
}

} // namespace nimbrel::L10n
