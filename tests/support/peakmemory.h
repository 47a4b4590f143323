#pragma once

#include "bench/processmemory.h"

// How far the process's resident memory rose above where it stood while fn
// ran, in megabytes; -1 where the system does not tell (the bounds are then
// not checked).
template<typename Fn> double peakGrowthMb(Fn fn)
{
    if (!ProcessMemory::resetPeak())
        return -1;
    const double before = ProcessMemory::residentMegabytes();
    fn();
    return ProcessMemory::peakResidentMegabytes() - before;
}
