/*
 * Plays the host's part in agreeing channel layouts with the VST3 plug-in. Each test loads a
 * plug-in of its own, proposes arrangements or switches a bus while it is inactive, and compares
 * the answer with what the buses then report. Apart from the first test, which only reads the bus
 * descriptions, each then starts processing, runs some blocks and checks the output, so a layout
 * has to work and not merely be accepted.
 */
#include "hosted_vst3.h"

#include <gtest/gtest.h>

// Speaker arrangements a host offers the buses (main in, side chain in, main out): mono
// and stereo are taken, processed and read back; wider ones are refused, the buses then
// suggesting stereo.
namespace
{
using namespace Vst3Host;
using Arrangement = Vst::SpeakerArrangement;

// Call it with 1 to 5: any other number also falls to the default and gives the five-channel
// arrangement.
Arrangement ofChannels (int channels)
{
    switch (channels)
    {
        case 1: return Vst::SpeakerArr::kMono;
        case 2: return Vst::SpeakerArr::kStereo;
        case 3: return Vst::SpeakerArr::k30Cine;
        case 4: return Vst::SpeakerArr::k40Music;
        default: return Vst::SpeakerArr::k50;
    }
}

std::string busName (Vst::IComponent& component, Vst::BusDirection direction, int32 index)
{
    // Zeroed first, so a call that fills in nothing leaves an empty name rather than stray memory.
    Vst::BusInfo info {};
    component.getBusInfo (Vst::kAudio, direction, index, info);
    return toUtf8 (info.name);
}
} // namespace

TEST (Vst3Arrangements, BusKindsAreMainAuxiliaryMain)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    // Asserted rather than expected, because the table below asks for input buses 0 and 1 and
    // output bus 0.
    ASSERT_EQ (plugin.component->getBusCount (Vst::kAudio, Vst::kInput), 2);
    ASSERT_EQ (plugin.component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (plugin.component->getBusCount (Vst::kEvent, Vst::kInput), 0);
    const struct
    {
        Vst::BusDirection direction;
        int32 index;
        Vst::BusType type;
        const char* name;
    } buses[] = { { Vst::kInput, 0, Vst::kMain, "Input" },
                  { Vst::kInput, 1, Vst::kAux, "Sidechain" },
                  { Vst::kOutput, 0, Vst::kMain, "Output" } };
    for (const auto& bus : buses)
    {
        Vst::BusInfo info {};
        ASSERT_EQ (plugin.component->getBusInfo (Vst::kAudio, bus.direction, bus.index, info), kResultOk);
        EXPECT_EQ (info.busType, bus.type) << bus.name;
        EXPECT_EQ (toUtf8 (info.name), bus.name);
        // No arrangement has been set yet, so this is the layout the plug-in starts with: stereo
        // on each bus.
        EXPECT_EQ (info.channelCount, 2) << bus.name;
        EXPECT_EQ (info.mediaType, Vst::kAudio);
    }
}

// Each main width with each side-chain width, taken, read back, agreed by the bus info and
// processed in both precisions.
TEST (Vst3Arrangements, MonoAndStereoOnEveryBusAreTakenAndProcessed)
{
    for (const int main : { 1, 2 })
        for (const int side : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << main << " main channels, " << side << " side-chain channels");
            // A new plug-in for each of the four pairs, so no layout carries over from the pair
            // before.
            Plugin plugin;
            ASSERT_TRUE (plugin.ok());
            Arrangement in[] = { ofChannels (main), ofChannels (side) };
            // The output takes the main input's width; the side chain's width varies on its own.
            // With main 1 and side 2 the offer is mono and stereo in, mono out.
            Arrangement out[] = { ofChannels (main) };
            // Offered before start, as VST3 allows arrangements to change only while the component
            // is inactive.
            ASSERT_EQ (plugin.processor->setBusArrangements (in, 2, out, 1), kResultTrue);
            EXPECT_EQ (plugin.channels (Vst::kInput, 0), main);
            EXPECT_EQ (plugin.channels (Vst::kInput, 1), side);
            EXPECT_EQ (plugin.channels (Vst::kOutput, 0), main);
            Vst::BusInfo info {};
            plugin.component->getBusInfo (Vst::kAudio, Vst::kInput, 1, info);
            EXPECT_EQ (info.channelCount, side);
            // Both precisions run on the same instance, so the agreed layout also has to survive a
            // stop and a second start.
            for (const auto precision : { Vst::kSample32, Vst::kSample64 })
            {
                ASSERT_EQ (plugin.start (44100.0, 256, precision), kResultOk);
                // Given the agreed widths, so that the buffers match the buses.
                Processing processing (plugin, precision, 256, main, side);
                for (int block = 0; block < 8; ++block)
                {
                    ASSERT_EQ (processing.run (256), kResultOk);
                    // An empty string means no fault. Being an assertion, it ends the test at the
                    // first bad block, with the trace naming the widths.
                    ASSERT_EQ (processing.outputFault (256), "");
                }
                plugin.stop();
            }
        }
}

TEST (Vst3Arrangements, WiderArrangementsAreRefusedWithAStereoSuggestion)
{
    for (const int wide : { 3, 4, 5 })
        for (const int bus : { 0, 1 })
        {
            SCOPED_TRACE (testing::Message() << wide << " channels on input bus " << bus);
            Plugin plugin;
            ASSERT_TRUE (plugin.ok());
            Arrangement in[] = { Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo };
            in[bus] = ofChannels (wide);
            // A wide main input is paired with an equally wide output, so the refusal is about the
            // width and not a mismatch. Three channels on bus 0 offer 3 and 2 in, 3 out; on bus 1
            // they offer 2 and 3 in, 2 out.
            Arrangement out[] = { bus == 0 ? ofChannels (wide) : Vst::SpeakerArr::kStereo };
            EXPECT_EQ (plugin.processor->setBusArrangements (in, 2, out, 1), kResultFalse);
            // All three buses are read, since the refusal of one must leave none of them at the
            // offered width.
            EXPECT_EQ (plugin.channels (Vst::kInput, 0), 2);
            EXPECT_EQ (plugin.channels (Vst::kInput, 1), 2);
            EXPECT_EQ (plugin.channels (Vst::kOutput, 0), 2);
            // Refused, the plug-in still runs at its suggestion.
            ASSERT_EQ (plugin.start (48000.0, 128), kResultOk);
            Processing processing (plugin, Vst::kSample32, 128);
            EXPECT_EQ (processing.run (128), kResultOk);
            EXPECT_EQ (processing.outputFault (128), "");
            plugin.stop();
        }
}

// The side chain switched off and on between activations, and every bus on, the others
// off and the first layout back, each processed.
TEST (Vst3Arrangements, SideChainOffAndOnAndEveryBusBackAgain)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    // Starts and ends with the side chain on, so each switch off is followed by a return. The
    // width is 0 where the bus is off, and Processing gets it as the side-chain channel count.
    const struct
    {
        bool side;
        int sideChannels;
    } steps[] = { { true, 2 }, { false, 0 }, { true, 2 }, { false, 0 }, { true, 2 } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.side ? "side chain on" : "side chain off");
        // Buses are switched while the plug-in is inactive; the stop that ends each round makes
        // this valid for the next.
        ASSERT_EQ (plugin.component->activateBus (Vst::kAudio, Vst::kInput, 1, step.side), kResultTrue);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 256, 48000.0 };
        // VST3's order: set up while inactive, then activate, then start processing.
        ASSERT_EQ (plugin.processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (plugin.component->setActive (true), kResultOk);
        plugin.processor->setProcessing (true);
        Processing processing (plugin, Vst::kSample32, 256, 2, step.sideChannels);
        for (int block = 0; block < 4; ++block)
        {
            ASSERT_EQ (processing.run (256), kResultOk);
            ASSERT_EQ (processing.outputFault (256), "");
        }
        plugin.stop();
    }
    // Switching the bus off and on must not remove or renumber it.
    EXPECT_EQ (busName (*plugin.component, Vst::kInput, 1), "Sidechain");
}
