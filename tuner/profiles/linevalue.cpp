/*
 * Parses decimal text to int, giving 0 when parsing fails.
 */
#include "tuner/profiles/linevalue.h"

namespace profiles {

int lineValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace profiles
