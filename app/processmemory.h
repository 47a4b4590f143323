#pragma once

// The process's memory as the system tells it, in megabytes, or -1 where it
// does not tell it as Linux does. The benchmark and the tests that bound the
// memory of hostile input measure with it.
namespace ProcessMemory {
// Resident now.
double residentMegabytes();
// The most that was resident since the start or the last resetPeak().
double peakResidentMegabytes();
// Hands freed memory back to the system and starts a new peak from the
// resident memory that remains; false where the system cannot.
bool resetPeak();
} // namespace ProcessMemory
