/*
 * Defines the logging category that filter rules address as nimbrel.shell.
 */
#include "app/Shell/ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "nimbrel.shell")
