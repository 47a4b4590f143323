#pragma once

// The benchmark process's memory as the system tells it, in megabytes, or -1
// where it does not tell it as Linux does.
namespace ProcessMemory {
// Resident now.
double residentMegabytes();
// The most that was ever resident in this process.
double peakResidentMegabytes();
} // namespace ProcessMemory
