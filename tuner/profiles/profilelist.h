#pragma once

#include <QStringList>

namespace profiles {

// The profile files of `folder` ("*.ini", sorted by name without regard to
// case) that `listed` does not hold yet (compared with case), in list order.
// A missing folder lists nothing.
QStringList profilesToAppend(const QString &folder, const QStringList &listed);

} // namespace profiles
