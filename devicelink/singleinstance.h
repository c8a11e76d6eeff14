#pragma once

namespace devicelink {

// True when another process runs the same executable as this one; the
// programs then quit at once so two copies never share the wheel base.
bool anotherInstanceRunning();

} // namespace devicelink
