#pragma once

namespace nimbrel {

class Settings;
class SystemLock;

// The lock key's action, and the lock pane's "Activate now": the screensaver or the
// immediate lock, as the trigger mode says.
void runQuickLock(const Settings& settings, SystemLock& systemLock);

} // namespace nimbrel
