/*
 * Replaces the global new and delete with versions built on malloc and free, and counts the calls
 * to new on a thread while its ScopedAllocationCount lives. Flag and count are thread-local, so
 * threads do not disturb each other. Plain and aligned blocks are laid out differently, so each
 * delete must free the way its matching new allocated.
 */
#include "allocation_counter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // operator new must give a non-null pointer even for zero bytes, whereas malloc (0) may return
    // null.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    // Aligned by hand, the block's own address kept just before it: Windows' C library
    // has no aligned_alloc, and its aligned blocks need a free of their own.
    const auto a = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    // Room for the stored address and for the shift. With 8-byte pointers, 100 bytes aligned to 64
    // take 172: a block at 1008 gives start 1016, aligned 1024, and the address is kept at 1016.
    auto* block = static_cast<char*> (std::malloc (size + a + sizeof (void*)));
    if (block == nullptr)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t> (block + sizeof (void*));
    auto* aligned = reinterpret_cast<void**> ((start + a - 1) / a * a);
    aligned[-1] = block;
    return aligned;
}

void freeAligned (void* p) noexcept
{
    if (p != nullptr)
        std::free (static_cast<void**> (p)[-1]);
}
} // namespace

ScopedAllocationCount::ScopedAllocationCount()
{
    // One scope at a time on a thread: a nested one would reset the count and, on ending, stop the
    // counting for both.
    allocations = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = false;
}

int ScopedAllocationCount::count() const
{
    return allocations;
}

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so failure becomes the null
    // that nothrow callers test for.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}
