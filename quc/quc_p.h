// Small helpers shared by the widgets of this library; not part of its interface.
#pragma once

namespace quc {

// Stores a new property value; true when it differed, so the caller repaints
// only on a real change.
template <typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace quc
