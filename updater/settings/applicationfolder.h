#pragma once

#include <QString>

namespace updater {

// The folder the updater keeps its downloads in (file/): beside the
// executable for a portable copy, the user's data folder once installed.
// Tests point it at a temporary folder before they build a window; the
// settings file is then looked up there too.
QString applicationFolder();
void setApplicationFolder(const QString &folder);

// Where updater.ini is read from.
QString settingsFilePath();

} // namespace updater
