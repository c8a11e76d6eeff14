// Diagnostic categories of the three programs. All are quiet below the
// info level unless switched on, for example all at once with
//   QT_LOGGING_RULES="wheelbase.*.debug=true"
#pragma once

#include <QLoggingCategory>

// Finding, opening and reading the base, hot-plug, sends.
Q_DECLARE_LOGGING_CATEGORY(lcDeviceLink)
// Reports and commands: what was decoded, built and sent.
Q_DECLARE_LOGGING_CATEGORY(lcProtocol)
// Profile files and the parameter table.
Q_DECLARE_LOGGING_CATEGORY(lcProfiles)
// Version check, download and firmware transfer.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)
