/*
 * Sends one signal and one table of parameter changes through both plug-in formats and compares
 * the output sample by sample, then compares the parameter texts. The input is computed from the
 * channel and the absolute sample number, so cutting the run differently does not alter it. The
 * two paths use different block lengths, so equal output also requires processing that does not
 * depend on them.
 */
#include "clap_test_host.h"
#include "hosted_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// The CLAP and the VST3 are two front ends of one processor: the same texts, and the same
// output, bit for bit, when the CLAP's changes arrive at sample offsets inside its blocks
// and the VST3's at the start of blocks split at those samples.
namespace
{
// The sample counts from the start of the run, and the value is normalised to 0 to 1 for both
// formats.
struct Change
{
    int sample;
    const char* name;
    double normalised;
};

// Kept in sample order, since the CLAP path adds its events in table order and CLAP wants them
// sorted by time. The positions include a block's first sample (512), a block's last (1023) and
// two neighbours (1500 and 1501), which make a VST3 block of one sample.
const Change changes[] = {
    { 0, "Ext SC", 1.0 },         { 0, "Threshold", 0.3 }, { 100, "Ratio", 0.8 },      { 357, "Attack", 0.1 },
    { 512, "Detector", 1.0 },     { 700, "Knee", 1.0 },    { 1023, "MkUp Gain", 0.5 }, { 1500, "Release", 0.9 },
    { 1501, "SC Low Freq", 0.6 }, { 2048, "Ext SC", 0.0 }, { 2900, "Mix", 0.4 },       { 3333, "Threshold", 0.05 },
};
// Has to be a multiple of clapBlock, here eight blocks, because the CLAP path copies whole blocks
// into the output.
constexpr int total = 4096;
constexpr int clapBlock = 512;
constexpr double sampleRate = 48000.0;

// A steady tone plus one of rising pitch, together never above 0.8. The channel shifts the tone's
// phase, so left and right differ.
float mainInput (int channel, int n)
{
    return (float) (0.6 * std::sin (0.031 * n + channel) + 0.2 * std::sin (0.0017 * n * n / 64.0));
}

// Alternates every 500 samples between full level and a tenth of it, 0.9 and 0.09 at the peak.
float sideInput (int channel, int n)
{
    return (float) (0.9 * std::sin (0.011 * n + 2 * channel) * (n % 1000 < 500 ? 1.0 : 0.1));
}

std::vector<std::vector<float>> throughVst3()
{
    auto plugin = loadPlugin (HostedFormat::vst3, sampleRate, clapBlock);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (sampleRate, clapBlock);
    std::vector<std::vector<float>> out (2, std::vector<float> (total));
    std::vector<int> cuts;
    // The regular grid stays among the cuts, so no block exceeds the prepared 512 samples. The
    // first cuts, 0, 100, 357 and 512, give blocks of 100, 257 and 155.
    for (int s = 0; s <= total; s += clapBlock)
        cuts.push_back (s);
    for (const auto& change : changes)
        cuts.push_back (change.sample);
    std::sort (cuts.begin(), cuts.end());
    // Sample 0 occurs three times, from the grid and two changes. Left in, duplicates would make
    // blocks of no length.
    cuts.erase (std::unique (cuts.begin(), cuts.end()), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
    {
        const int start = cuts[k], length = cuts[k + 1] - cuts[k];
        for (const auto& change : changes)
            if (change.sample == start)
                findParameter (*plugin, change.name)->setValue ((float) change.normalised);
        // Channels 0 and 1 carry the main input and return the output; 2 and 3 carry the side
        // input.
        juce::AudioBuffer<float> buffer (4, length);
        for (int n = 0; n < length; ++n)
            for (int c = 0; c < 2; ++c)
            {
                buffer.setSample (c, n, mainInput (c, start + n));
                buffer.setSample (2 + c, n, sideInput (c, start + n));
            }
        runBlock (*plugin, buffer);
        for (int c = 0; c < 2; ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + length, out[(size_t) c].begin() + start);
    }
    return out;
}

std::vector<std::vector<float>> throughClap()
{
    ClapTestHost host (CORVANE_CLAP_PATH);
    if (! host.loaded())
    {
        ADD_FAILURE() << host.error;
        return {};
    }
    TestProcessing processing (host, 2, 2, clapBlock, sampleRate);
    std::vector<std::vector<float>> out (2, std::vector<float> (total));
    for (int start = 0; start < total; start += clapBlock)
    {
        TestEventList events;
        // The end is excluded, so the change at 512 goes to the second block at offset 0 and is
        // sent once.
        for (const auto& change : changes)
            if (change.sample >= start && change.sample < start + clapBlock)
            {
                const auto id = host.parameterId (change.name);
                const auto info = host.parameterInfo (id);
                // CLAP takes an offset within the block and a value in the parameter's own range:
                // the change at 1500 gets offset 476 in the block from 1024.
                events.add ((uint32_t) (change.sample - start), id,
                            info.min_value + change.normalised * (info.max_value - info.min_value));
            }
        std::vector<std::vector<float>> audio (2, std::vector<float> (clapBlock)), side = audio;
        for (int n = 0; n < clapBlock; ++n)
            for (int c = 0; c < 2; ++c)
            {
                audio[(size_t) c][(size_t) n] = mainInput (c, start + n);
                side[(size_t) c][(size_t) n] = sideInput (c, start + n);
            }
        // audio goes in as the main input and is read back as the output.
        EXPECT_EQ (processing.run (audio, side, events.events()), CLAP_PROCESS_CONTINUE);
        for (int c = 0; c < 2; ++c)
            std::copy (audio[(size_t) c].begin(), audio[(size_t) c].end(), out[(size_t) c].begin() + start);
    }
    return out;
}
} // namespace

TEST (ClapBesideVst3, SameOutputBitForBit)
{
    const auto vst3 = throughVst3();
    const auto clap = throughClap();
    // A path that could not load its plug-in returns an empty vector; stopping here keeps the loop
    // from indexing it.
    ASSERT_EQ (vst3.size(), 2u);
    ASSERT_EQ (clap.size(), 2u);
    for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < (size_t) total; ++n)
            ASSERT_EQ (clap[c][n], vst3[c][n]) << "channel " << c << ", sample " << n;
}

TEST (ClapBesideVst3, SameParameterTexts)
{
    auto plugin = loadPlugin (HostedFormat::vst3, sampleRate, clapBlock);
    ASSERT_NE (plugin, nullptr);
    ClapTestHost host (CORVANE_CLAP_PATH);
    ASSERT_TRUE (host.loaded()) << host.error;
    // The VST3 also lists JUCE's own bypass and program parameters; CLAP hosts bypass a
    // plug-in themselves.
    const auto* params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    for (uint32_t i = 0; i < params->count (host.plugin); ++i)
    {
        clap_param_info listed {};
        ASSERT_TRUE (params->get_info (host.plugin, i, &listed));
        const auto id = listed.id;
        const juce::String name (listed.name);
        auto* parameter = findParameter (*plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        const auto info = host.parameterInfo (id);
        // A stepped parameter is tried at each of its values, taking its range to start at 0: a
        // maximum of 3 gives 0, 1/3, 2/3 and 1. Others are tried at eleven points.
        const int steps = (info.flags & CLAP_PARAM_IS_STEPPED) ? (int) info.max_value : 10;
        for (int k = 0; k <= steps; ++k)
        {
            const double normalised = (double) k / steps;
            EXPECT_EQ (host.text (id, info.min_value + normalised * (info.max_value - info.min_value)),
                       parameter->getText ((float) normalised, 255).toStdString())
                << name << " at " << normalised;
        }
    }
}
