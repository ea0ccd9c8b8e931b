#pragma once

#include <string>

namespace nimbrel::entry {

// Name of the function the application library exports for a normal start.
inline constexpr const char* kAppMainSymbol = "nimbrel_app_main";
inline constexpr const char* kAppLibraryName = "libnimbrel-app.so";

// Folder that holds the running executable, from /proc/self/exe; empty when unknown.
std::string executableDir();

// Where the application library lives relative to the executable's folder: the same
// relative place in the build tree and after installation.
std::string appLibraryPath(const std::string& exeDir);

// True when the first argument after the program name is exactly "hook": the coding agents'
// hook command, which runs without loading the application library.
bool isHookInvocation(int argc, char** argv);
// Runs the hook command with the arguments after "hook". Always returns 0.
int runHook(int argc, char** argv);

// Loads the application library and runs its main. Prints a clear message on standard
// error and returns a non-zero status when the library or its entry cannot be loaded.
int runApplication(int argc, char** argv);

} // namespace nimbrel::entry
