#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// While one exists, the CPU flushes denormals to zero, as arguments and as results, as
// hosts run their audio threads (x86-64: FTZ and DAZ; AArch64: FZ). Elsewhere it does
// nothing, and `available` says so.
struct DenormalsFlushed
{
#if defined(__SSE2__)
    static constexpr bool available = true;
    unsigned saved = _mm_getcsr();
    DenormalsFlushed()
    {
        _mm_setcsr (saved | 0x8040u);
    }
    ~DenormalsFlushed()
    {
        _mm_setcsr (saved);
    }
#elif defined(__aarch64__)
    static constexpr bool available = true;
    uint64_t saved = read();
    DenormalsFlushed()
    {
        write (saved | (uint64_t { 1 } << 24));
    }
    ~DenormalsFlushed()
    {
        write (saved);
    }
    static uint64_t read()
    {
        uint64_t v;
        asm volatile("mrs %0, fpcr" : "=r"(v));
        return v;
    }
    static void write (uint64_t v)
    {
        asm volatile("msr fpcr, %0" : : "r"(v));
    }
#else
    static constexpr bool available = false;
#endif
    DenormalsFlushed (const DenormalsFlushed&) = delete;
    DenormalsFlushed& operator= (const DenormalsFlushed&) = delete;
};
