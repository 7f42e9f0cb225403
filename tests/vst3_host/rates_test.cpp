#include "hosted_vst3.h"

#include <gtest/gtest.h>

// Every rate and block size a host may choose, odd ones too, with and without releasing
// the processor before it is prepared again: finite output and no subnormals.
namespace
{
using namespace Vst3Host;

void processAt (Processing& processing, double rate, int block)
{
    const int blocks = std::max (2, (int) (0.05 * rate) / block);
    for (int b = 0; b < blocks; ++b)
    {
        ASSERT_EQ (processing.run (block), kResultOk) << rate << " Hz, blocks of " << block;
        ASSERT_EQ (processing.outputFault (block), "") << rate << " Hz, blocks of " << block;
    }
}
} // namespace

TEST (Vst3Rates, EveryRateAndBlockSize)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    const double rates[] = { 22050,  32000,  44100,     48000,     88200,     96000,
                             192000, 384000, 1234.5678, 12345.678, 123456.78, 1234567.8 };
    const int blocks[] = { 1, 7, 64, 4096, 8192 };
    for (const bool releaseFirst : { true, false })
        for (const double rate : rates)
            for (const int block : blocks)
            {
                SCOPED_TRACE (testing::Message()
                              << rate << " Hz, blocks of " << block << (releaseFirst ? ", released" : ""));
                if (releaseFirst)
                    plugin.stop();
                const auto started = plugin.start (rate, block, block % 2 == 0 ? Vst::kSample32 : Vst::kSample64);
                // The plug-in refuses no rate: every one is prepared and processed.
                ASSERT_EQ (started, kResultOk);
                Processing processing (plugin, block % 2 == 0 ? Vst::kSample32 : Vst::kSample64, block);
                processAt (processing, rate, block);
            }
    plugin.stop();
}
