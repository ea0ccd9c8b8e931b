#pragma once

#include <QByteArray>

namespace nimbrel {

// The process environment is written only while the main thread is the only one reading it.
// glibc's setenv may move the variables to a new array and free the old one under a getenv
// on another thread (fontconfig reads its settings on a worker from early in the start), so
// every variable the program sets for itself is set through here, before the first worker
// starts; that start calls shareEnvironment(). Past it, a write is refused and reported, so
// a step moved behind the worker fails every time rather than once in a few hundred starts.

// Sets `name` to `value` unless it is set already (the user's own value stands); false, with
// a warning, once the environment is shared.
bool setEarlyEnvironment(const char* name, const QByteArray& value);
// From here on other threads may read the environment.
void shareEnvironment();
bool environmentShared();

} // namespace nimbrel
