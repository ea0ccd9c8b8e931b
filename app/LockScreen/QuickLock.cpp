/*
 * Reads the trigger mode afresh on each call, so a changed setting applies to the next key press
 * without any re-registration.
 */
#include "app/LockScreen/QuickLock.h"

#include "app/LockScreen/LockScreenLauncher.h"
#include "app/LockScreen/SystemLock.h"
#include "app/Settings/Settings.h"

namespace nimbrel {

void runQuickLock(const Settings& settings, SystemLock& systemLock) {
    if (settings.lockTriggerMode() == LockTriggerMode::screensaver)
        LockScreenLauncher::screensaver()();
    else
        systemLock.lockNow();
}

} // namespace nimbrel
