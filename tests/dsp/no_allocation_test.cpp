#include "compressor_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

// This test binary replaces the global allocation functions with counting ones, so that
// the audio-thread operations can be checked for heap use.
namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load())
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting.load())
        ++allocations;
    const auto a = static_cast<std::size_t> (alignment);
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
struct AllocationCounter
{
    AllocationCounter()
    {
        allocations = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    long count() const { return allocations.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

TEST (AudioThread, CounterSeesAllocations)
{
    AllocationCounter counter;
    void* p = ::operator new (16);
    ::operator delete (p);
    EXPECT_EQ (counter.count(), 1);
}

// Parameter changes (filter designs included), both processing paths, the NaN recovery
// and the meter accessors run without touching the heap.
TEST (AudioThread, NoHeapAllocation)
{
    const int frames = 512;
    CompressorRig rig (48000, 4, 2);
    std::vector<std::vector<float>> floats (4, std::vector<float> (frames, 0.3f));
    std::vector<std::vector<double>> doubles (4, std::vector<double> (frames, -0.4));
    doubles[1][7] = std::numeric_limits<double>::quiet_NaN();
    float* floatPointers[] = { floats[0].data(), floats[1].data(), floats[2].data(), floats[3].data() };
    double* doublePointers[] = { doubles[0].data(), doubles[1].data(), doubles[2].data(), doubles[3].data() };

    AllocationCounter counter;
    for (float value : { 0.0f, 0.3f, 0.999f, 1.0f, 2.0f })
        for (int index = -1; index <= Param::count; ++index)
            rig.dsp.parameterChanged (index, value);
    rig.dsp.processFloat (frames, floatPointers, floatPointers);
    rig.dsp.processDouble (frames, doublePointers, doublePointers);
    rig.dsp.processDouble (frames, doublePointers, doublePointers);
    rig.dsp.processFloatReference (frames, floatPointers, floatPointers);
    rig.dsp.processDoubleReference (frames, doublePointers, doublePointers);
    double meters = rig.dsp.getHostMeterValue (0) + rig.dsp.getMeterValue (0);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_TRUE (std::isfinite (meters));
}

// The block-wise path's own cases: every instruction set this CPU runs, mono and stereo,
// each detector, gliding and steady slots, and host blocks longer than the prepared size,
// which it splits into chunks.
TEST (AudioThread, BlockPathNeverAllocates)
{
    const int prepared = 64, frames = 1000;
    std::vector<const Quill::BlockKernel*> kernels { &Quill::sse2BlockKernel() };
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        kernels.push_back (&Quill::avx2BlockKernel());
    if (__builtin_cpu_supports ("avx512f"))
        kernels.push_back (&Quill::avx512BlockKernel());

    for (const auto* kernel : kernels)
        for (int channels : { 1, 2 })
        {
            CompressorRig rig (96000, channels, channels, {}, true, prepared);
            rig.dsp.blockKernel = kernel;
            std::vector<std::vector<double>> buffer ((size_t) channels, std::vector<double> (frames, 0.5));
            double* pointers[] = { buffer[0].data(), buffer.back().data() };

            AllocationCounter counter;
            for (float detector : { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f })
            {
                rig.dsp.parameterChanged (Param::detector, detector);
                rig.dsp.parameterChanged (Param::threshold, detector / 4.0f); // makes a slot glide
                rig.dsp.processDouble (frames, pointers, pointers);
            }
            EXPECT_EQ (counter.count(), 0) << kernel->name << " " << channels;
        }
}
