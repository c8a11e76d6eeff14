#pragma once

namespace devicelink {

// True when another process of the same user runs the same executable as
// this one; the programs then quit at once so two copies never share the
// wheel base. Other users' copies do not count.
bool anotherInstanceRunning();

} // namespace devicelink
