#include "devicelink/logging.h"

// Info and above by default: debug lines only when the rules ask for them.
Q_LOGGING_CATEGORY(lcDeviceLink, "wheelbase.devicelink", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtocol, "wheelbase.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProfiles, "wheelbase.profiles", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdater, "wheelbase.updater", QtInfoMsg)
