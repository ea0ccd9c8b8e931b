/*
 * Defines the logging category the settings window's controller writes to.
 */
#include "app/SettingsWindow/SettingsWindowLog.h"

Q_LOGGING_CATEGORY(lcSettingsWindow, "nimbrel.settingswindow")
