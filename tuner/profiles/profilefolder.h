#pragma once

#include <QString>

namespace profiles {

// The folder the tuner's profile folder lives in: the executable's folder,
// or the user's data folder when the tuner is installed read-only.
// Tests point it at a temporary folder before building a window.
QString applicationFolder();
void setApplicationFolder(const QString &folder);

// applicationFolder() + "/ini".
QString profileFolder();

} // namespace profiles
