#pragma once

#include "app/processmemory.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TRELVIK_SANITIZED_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TRELVIK_SANITIZED_MEMORY 1
#endif
#endif

// How far the process's resident memory rose above where it stood while fn
// ran, in megabytes; -1 where the system does not tell, and under a
// sanitizer, whose shadow memory and quarantine of freed blocks say nothing
// about the program's own (the bounds are then not checked).
template<typename Fn> double peakGrowthMb(Fn fn)
{
#ifdef TRELVIK_SANITIZED_MEMORY
    fn();
    return -1;
#else
    if (!ProcessMemory::resetPeak())
        return -1;
    const double before = ProcessMemory::residentMegabytes();
    fn();
    return ProcessMemory::peakResidentMegabytes() - before;
#endif
}
