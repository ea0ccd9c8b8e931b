#pragma once

#include <string>

namespace nimbrel::entry {

// True when the command line asks for the usage: "--help" or "-h" anywhere after the
// program name (the hook's own arguments are never looked at: the hook is decided first).
bool isHelpInvocation(int argc, char** argv);

// The short usage `Nimbrel --help` prints: the normal start, the `hook` sub-command and
// the developer switches.
std::string usageText();

} // namespace nimbrel::entry
