#pragma once

// The process's memory as the system tells it (Linux: /proc/self), in
// megabytes; -1 or false where the system does not tell it.
namespace ProcessMemory {

double residentMegabytes();
// The highest resident memory since the start or the last resetPeak().
double peakResidentMegabytes();
// Hands freed memory back to the system and starts a new peak from the
// resident memory that remains.
bool resetPeak();

} // namespace ProcessMemory
