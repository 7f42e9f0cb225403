#pragma once

// Counts heap allocations made by the current thread while a ScopedAllocationCount
// lives. allocation_counter.cpp replaces the global operator new to feed it, in every
// test binary it is linked into.
struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    int count() const;
};
