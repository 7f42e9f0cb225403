#include "allocation_counter.h"
#include "compressor_rig.h"

#include <gtest/gtest.h>

#include <limits>

TEST (AudioThread, CounterSeesAllocations)
{
    ScopedAllocationCount counter;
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

    ScopedAllocationCount counter;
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
    for (const auto* kernel : Quill::blockKernelsThisCpuRuns())
        for (int channels : { 1, 2 })
        {
            CompressorRig rig (96000, channels, channels, {}, true, prepared);
            rig.dsp.blockKernel = kernel;
            std::vector<std::vector<double>> buffer ((size_t) channels, std::vector<double> (frames, 0.5));
            double* pointers[] = { buffer[0].data(), buffer.back().data() };

            ScopedAllocationCount counter;
            for (float detector : { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f })
            {
                rig.dsp.parameterChanged (Param::detector, detector);
                rig.dsp.parameterChanged (Param::threshold, detector / 4.0f); // makes a slot glide
                rig.dsp.processDouble (frames, pointers, pointers);
            }
            EXPECT_EQ (counter.count(), 0) << kernel->name << " " << channels;
        }
}
