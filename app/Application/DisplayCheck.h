#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// Why the application cannot reach the X display Qt is about to use, as one line for the
// user; nothing when it can, or when Qt will not use X at all (QT_QPA_PLATFORM names
// another platform). Without this, Qt's platform set-up aborts the process with a hint to
// reinstall. Honours Qt's own "-display NAME" argument. Opens and closes one connection.
std::optional<std::string> x11DisplayProblem(int argc, char** argv);

// Whether Qt will draw on X (QT_QPA_PLATFORM unset or naming xcb).
bool usesX11();

// The display Qt will open: $DISPLAY, or Qt's own "-display NAME" argument.
const char* x11DisplayName(int argc, char** argv);

} // namespace nimbrel
