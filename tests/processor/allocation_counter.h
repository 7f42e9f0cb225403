#pragma once

#include <atomic>

// Counts heap allocations made by the current thread while a ScopedAllocationCount
// lives. The test binary replaces the global operator new to feed it.
struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    int count() const;
};
