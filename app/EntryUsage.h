#pragma once

#include <string>
#include <vector>

namespace nimbrel::entry {

// True when the command line asks for the usage: "--help" or "-h" anywhere after the
// program name (the hook's own arguments are never looked at: the hook is decided first).
bool isHelpInvocation(int argc, char** argv);

// The short usage `Nimbrel --help` prints: the normal start, the `hook` sub-command and
// the developer switches.
std::string usageText();

// The first argument of a normal start that looks like a switch (starts with '-') and is
// not one: `arguments` are those left once Qt has taken its own options (-platform,
// -display, …), the program path excluded. Empty when there is none.
std::string unknownSwitch(const std::vector<std::string>& arguments);

// What `Nimbrel` prints on standard error for an unknown switch, before ending with
// status 2: the switch named, then the usage.
std::string unknownSwitchText(const std::string& name);

} // namespace nimbrel::entry
