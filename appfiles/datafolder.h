// Where a program keeps the files it writes (the tuner's ini/, the updater's
// file/). A portable copy (a build tree, an unpacked folder) keeps them beside
// its executable; an installed program, whose folder the user cannot write,
// keeps them in the user's XDG data folder with the same layout.
#pragma once

#include <QString>

namespace appfiles {

// The project's short name: launchers, the private program folder, the XDG
// folders and the udev rule all use it.
inline const QString ProjectName = QStringLiteral("wheelbase");

// Whether the current user may create files in `folder`. A folder without
// any write bit counts as read-only even for root, so an installed layout
// behaves the same whoever runs it.
bool isWritableFolder(const QString &folder);

// The folder the program's data folders (ini/, file/) live in:
// `programFolder` when it is writable, else
// $XDG_DATA_HOME/wheelbase/<applicationName> (~/.local/share/...), created
// when missing.
QString dataFolder(const QString &programFolder);
// dataFolder() of the running executable's folder, or the folder given to
// overrideDataFolder().
QString dataFolder();
// Tests point a program at a temporary folder before they build its window;
// settingsFile() then looks there too. An empty folder ends the override.
void overrideDataFolder(const QString &folder);

// Where a settings file such as updater.ini is looked up: beside the
// executable first, then $XDG_CONFIG_HOME/wheelbase/<fileName>. Returns the
// first that exists, or the one beside the executable when neither does.
// With an overridden data folder, the file in that folder.
QString settingsFile(const QString &fileName);

} // namespace appfiles
