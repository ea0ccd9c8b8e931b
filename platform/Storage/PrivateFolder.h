#pragma once

#include <QString>

namespace nimbrel {

// Creates `dir` (and missing parents) and takes access to it away from other users; what
// Paths::ensurePrivateDir does, with the reason when it fails ("it is read-only (mode
// 0500)"). A folder linked in from elsewhere (as dotfile managers do) is followed and its
// mode left as the user set it; a folder without write access for its owner, made
// read-only on purpose, is refused rather than changed. Checked on the mode bits, since the
// system lets root write there anyway.
bool ensurePrivateFolder(const QString& dir, QString* problem = nullptr);

} // namespace nimbrel
