// What the machine can still give: the exact searches check a large model against it
// before they build one, so that a project too large ends with a message, not with the
// process ended for want of memory.
#pragma once

#include <optional>

// The memory the system can give now without swapping (Linux's MemAvailable), in bytes;
// empty when it is not known.
std::optional<double> AvailableMemoryBytes();
