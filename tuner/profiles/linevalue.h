// Values travel as text: what a line edit shows is what is sent and saved.
#pragma once

#include <QString>

namespace profiles {

// Base 10, 0 when empty or not a number.
int lineValue(const QString &text);

} // namespace profiles
