#pragma once

// Where the atomic writer has written, so that a later start can clean those folders of the
// temporaries a killed write leaves behind. Plain C++ without Qt, beside the writer.
//
// While recording, every folder the writer makes a temporary in is added to a small list
// file (one absolute folder per line) before the temporary exists, so a write cut short by
// SIGKILL still has its folder listed. The list is the only record of these folders:
// nothing keeps a list of them by hand.

#include <string>
#include <vector>

namespace nimbrel::atomic {

// The list keeps the folders most recently added; older ones drop off past this.
inline constexpr std::size_t kMaxWrittenFolders = 256;

// Starts recording into the list file `listPath` (its folder must exist) and answers the
// folders listed before, by earlier runs, that still exist, together with the list's own
// folder: the ones to clean with removeStaleTemporariesIn (AtomicWrite.h). Recording lasts until
// stopRecordingWrittenFolders(); starting again switches to another list.
std::vector<std::string> recordWrittenFolders(const std::string& listPath);
void stopRecordingWrittenFolders();

// Adds `folder` to the list while recording (once; the atomic writer calls it with the
// folder of every temporary it is about to make). For the few writers that make our
// temporaries by other means, such as downloads streamed to disk.
void noteWrittenFolder(const std::string& folder);

} // namespace nimbrel::atomic
