/*
 * Drives a small recording processor through the calls a host makes and checks what arrives at its
 * DSP. A test usually prepares, moves parameters with setRaw, runs a silent block and then reads
 * the log that the recording DSP kept. Parameter moves wait for the next normal block, so an
 * expectation placed before runBlock sees the old state. The log grows until a test clears it,
 * which is why several tests empty it between steps. The fixture builds a new processor for each
 * test, so no format or sent value carries over.
 */
#include "allocation_counter.h"
#include "recording_dsp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using testing::ElementsAre;
using testing::Pair;

namespace
{
// Counts gesture starts and ends on the parameter it is added to. It is not owned by that
// parameter, so tests remove it before it goes out of scope: the parameter lives on in the
// fixture.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    int begins = 0, ends = 0;
};

class BaseProcessorTest : public testing::Test
{
protected:
    void prepare (double rate = 48000.0, int block = 64) { processor.prepareToPlay (rate, block); }

    void runBlock (int numSamples = 64)
    {
        // Four channels are the stereo main input followed by the stereo side chain; the two
        // outputs share the first two.
        juce::AudioBuffer<float> buffer (4, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // Takes a plain value and stores it normalised. setValue tells no listeners, unlike
    // setValueNotifyingHost, so the processor has to notice the move by itself when the next block
    // runs.
    void setRaw (int index, float plainValue)
    {
        auto* parameter = processor.parameterObjects[(size_t) index];
        parameter->setValue (parameter->convertTo0to1 (plainValue));
    }

    // Keeps the order of delivery and drops the values, for tests where the order of a full update
    // matters.
    std::vector<int> changedIndices() const
    {
        std::vector<int> indices;
        for (auto [index, value] : dspOf().changes)
            indices.push_back (index);
        return indices;
    }

    // The cast is unchecked: it relies on the fixture's processor having created a RecordingDsp.
    const RecordingDsp& dspOf() const { return static_cast<const RecordingDsp&> (*processor.dsp); }
    RecordingDsp& dsp() { return processor.recorder(); }

    RecordingProcessor processor;
};
} // namespace

TEST_F (BaseProcessorTest, FixedHostAnswers)
{
    EXPECT_EQ (processor.getName(), "Fixture") << "the product description's name";
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi() || processor.producesMidi() || processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_TRUE (processor.ignoreNextProgramChange);
    EXPECT_FALSE (processor.forceParameterUpdate);
    // Input parameters take indices 0 to 3 and the host meter follows at 4, which gives the five
    // parameters the host sees.
    EXPECT_EQ (processor.numParameters, 4);
    EXPECT_EQ (processor.numHostMeters, 1);
    EXPECT_EQ (processor.getParameters().size(), 5);
}

// The first block after the first preparation is quiet too, because that preparation does not
// force an update.
TEST_F (BaseProcessorTest, NothingIsForwardedWithoutChanges)
{
    prepare();
    runBlock();
    runBlock();
    EXPECT_TRUE (dsp().changes.empty());
    EXPECT_EQ (dsp().blocks, 2);
    EXPECT_TRUE (dsp().inPlace);
}

TEST_F (BaseProcessorTest, ForwardsOnceTheDriftFromTheLastSentValueReachesTheThreshold)
{
    prepare();
    // This move stays under the threshold, so it is held back; the next one, to 0.5001, is sent.
    setRaw (0, 0.50005f);
    runBlock();
    EXPECT_TRUE (dsp().changes.empty());

    setRaw (0, 0.5001f);
    runBlock();
    ASSERT_THAT (dsp().changes, ElementsAre (Pair (0, 0.5001f)));
    EXPECT_THAT (processor.ownChanges, ElementsAre (Pair (0, 0.5001f)));

    // A slow creep is measured from the value last sent, not from the previous block.
    dsp().changes.clear();
    // The last value sent is 0.5001. 0.50015 is 0.00005 away and waits, 0.50022 is 0.00012 away
    // and goes out, and 0.50027 is again only 0.00005 from that. Compared block by block, no step
    // would reach 0.0001 and the creep would never be sent.
    for (float v : { 0.50015f, 0.50022f, 0.50027f })
    {
        setRaw (0, v);
        runBlock();
    }
    EXPECT_THAT (dsp().changes, ElementsAre (Pair (0, 0.50022f)));
}

// Within a block: the changed values first, then the host meter is read, then the audio.
TEST_F (BaseProcessorTest, ChangesReachTheDspBeforeTheBlockTheyBelongTo)
{
    prepare();
    runBlock();
    dsp().events.clear();
    // Index 2 is moved before index 0, yet 0 is expected first: forwarding follows the index, not
    // the order of the moves. The second block has no changes, so it logs only the meter read and
    // the audio.
    setRaw (2, 0.75f);
    setRaw (0, 10.0f);
    runBlock();
    runBlock();
    using E = RecordingDsp::Event;
    EXPECT_EQ (dsp().events,
               (std::vector<int> { 0, 2, E::hostMeterRead, E::blockProcessed, E::hostMeterRead, E::blockProcessed }));
}

TEST_F (BaseProcessorTest, ChoiceParametersDeliverTheirIndex)
{
    prepare();
    auto* mode = processor.parameterState.getParameter ("Mode");
    // The parameter stores a normalised value, but the DSP must receive the plain choice index,
    // here 1.0.
    mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));
    runBlock();
    EXPECT_THAT (dsp().changes, ElementsAre (Pair (1, 1.0f)));
}

// Blocks skip the values that did not move: one that moves after steady blocks, of
// either kind, still reaches the DSP at the next block.
TEST_F (BaseProcessorTest, EveryKindMovedAfterSteadyBlocksIsForwarded)
{
    prepare();
    runBlock();
    runBlock();
    // Indices 0 and 1 are each moved twice, so the second move must be compared with the value
    // just sent. The extra block after each move shows that nothing is sent again.
    const std::pair<int, float> moves[] = { { 1, 2.0f }, { 0, 0.25f }, { 1, 0.0f }, { 3, 0.0f }, { 0, 0.5f } };
    for (const auto& [index, plain] : moves)
    {
        dsp().changes.clear();
        setRaw (index, plain);
        runBlock();
        runBlock();
        EXPECT_THAT (dsp().changes, ElementsAre (Pair (index, plain)));
    }
}

// A change of sample rate, block size or channel count makes the next block send all four values,
// moved or not. That block also uses up the request.
TEST_F (BaseProcessorTest, FormatChangesForceAFullUpdateInIndexOrder)
{
    prepare (48000.0, 64);
    EXPECT_FALSE (processor.forceParameterUpdate) << "the first preparation is no format change";

    prepare (48000.0, 64);
    EXPECT_FALSE (processor.forceParameterUpdate) << "an identical preparation is no format change";
    EXPECT_EQ (dsp().prepares.size(), 2u) << "but the DSP is prepared every time";

    prepare (44100.0, 64);
    EXPECT_TRUE (processor.forceParameterUpdate);
    runBlock();
    EXPECT_EQ (changedIndices(), (std::vector<int> { 0, 1, 2, 3 }));
    runBlock();
    EXPECT_EQ (dsp().changes.size(), 4u) << "the next block forwards only changes";

    dsp().changes.clear();
    prepare (44100.0, 128);
    runBlock();
    EXPECT_EQ (changedIndices(), (std::vector<int> { 0, 1, 2, 3 })) << "block size change";

    dsp().changes.clear();
    // Without the side chain the DSP is prepared for 2 inputs instead of 4, with rate and block
    // size unchanged, so the channel count alone triggers the update.
    processor.getBus (true, 1)->enable (false);
    prepare (44100.0, 128);
    EXPECT_EQ (dsp().prepares.back().ins, 2);
    EXPECT_EQ (dsp().prepares.back().outs, 2);
    runBlock();
    EXPECT_EQ (changedIndices(), (std::vector<int> { 0, 1, 2, 3 })) << "channel count change";
}

TEST_F (BaseProcessorTest, SampleRateComparisonToleratesOneUlpOnly)
{
    prepare (48000.0);
    EXPECT_EQ (dsp().prepares.back().ins, 4) << "side chain channels count as inputs";

    // The next double above 48000 is about 7e-12 away and counts as the same rate. The 1e-6 step
    // further down is over 100,000 such units, so it is a format change.
    prepare (std::nextafter (48000.0, 1e9));
    EXPECT_FALSE (processor.forceParameterUpdate);

    prepare (48000.000001);
    EXPECT_TRUE (processor.forceParameterUpdate);
}

TEST_F (BaseProcessorTest, FirstPreparationRearmsTheProgramGuard)
{
    // Cleared by hand first, so that the true seen after prepare can only come from the
    // preparation. The first block then clears it again.
    processor.ignoreNextProgramChange = false;
    prepare();
    EXPECT_TRUE (processor.ignoreNextProgramChange);
    runBlock();
    EXPECT_FALSE (processor.ignoreNextProgramChange);
    prepare (44100.0);
    EXPECT_FALSE (processor.ignoreNextProgramChange) << "only the first preparation re-arms it";
}

TEST_F (BaseProcessorTest, SetParameterValueIsOneGestureAndReachesTheDspAtTheNextBlock)
{
    prepare();
    GestureCounter gestures;
    auto* beta = processor.parameterState.getParameter ("Beta");
    beta->addListener (&gestures);

    processor.setParameterValue (2, 0.75f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_TRUE (dsp().changes.empty());
    runBlock();
    EXPECT_THAT (dsp().changes, ElementsAre (Pair (2, 0.75f)));

    // Indices outside 0 to 3 are ignored, so the gesture count stays at 1.
    processor.setParameterValue (-1, 0.1f);
    processor.setParameterValue (4, 0.1f); // the host meter is not an input parameter
    processor.setParameterValue (64, 0.1f);
    EXPECT_EQ (gestures.begins, 1);
    beta->removeListener (&gestures);
}

TEST_F (BaseProcessorTest, HostMeterIsPushedEveryBlock)
{
    prepare();
    GestureCounter gestures;
    auto* meter = processor.parameterState.getParameter ("Meter");
    meter->addListener (&gestures);

    runBlock();
    runBlock();
    // Each block makes one complete push to the host, so two blocks give two gestures although the
    // meter stayed at 0.25.
    EXPECT_EQ (gestures.begins, 2) << "even when the value did not change";
    EXPECT_FLOAT_EQ (meter->getValue(), 0.25f);
    dsp().hostMeter = 0.5;
    runBlock();
    EXPECT_FLOAT_EQ (meter->getValue(), 0.5f);
    meter->removeListener (&gestures);
}

TEST_F (BaseProcessorTest, DoublePrecisionReachesTheDoublePath)
{
    prepare();
    juce::AudioBuffer<double> buffer (4, 32);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (dsp().doubleBlocks, 1);
    EXPECT_EQ (dsp().lastNumSamples, 32);
}

// The format is remembered across a release, so preparing again with the same values forces no
// update.
TEST_F (BaseProcessorTest, ReleaseResourcesKeepsTheFormatAndProcessingStillWorks)
{
    prepare (48000.0, 64);
    processor.releaseResources();
    runBlock();
    EXPECT_EQ (dsp().blocks, 1);
    prepare (48000.0, 64);
    EXPECT_FALSE (processor.forceParameterUpdate);
}

TEST_F (BaseProcessorTest, BypassWithoutLatencyClearsOnlyOutputsWithoutMainInput)
{
    const auto bypass = [this] (int numChannels)
    {
        juce::AudioBuffer<float> buffer (numChannels, 16);
        // Each channel gets its own constant, 1 for the first, 2 for the second and so on, so one
        // sample per channel tells whether it was kept, cleared or swapped.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), (float) (c + 1), 16);
        juce::MidiBuffer midi;
        processor.processBlockBypassed (buffer, midi);
        std::vector<float> firstSamples;
        firstSamples.reserve ((size_t) numChannels);
        for (int c = 0; c < numChannels; ++c)
            firstSamples.push_back (buffer.getSample (c, 15));
        return firstSamples;
    };

    prepare();
    EXPECT_THAT (bypass (4), ElementsAre (1.0f, 2.0f, 3.0f, 4.0f)) << "stereo in, stereo out";

    // The base rule refuses mono to stereo, so the layout is accepted only with this switch on.
    // Output channel 1 then has no main input behind it, and its 2.0 must become 0.0.
    processor.acceptAnyLayout = true;
    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.inputBuses.add (juce::AudioChannelSet::disabled());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (monoToStereo));
    EXPECT_THAT (bypass (2), ElementsAre (1.0f, 0.0f)) << "mono in, stereo out";
    EXPECT_EQ (dsp().bypassedBlocks, 0);
    EXPECT_TRUE (dsp().changes.empty()) << "bypass forwards nothing";
}

TEST_F (BaseProcessorTest, DspLatencyIsReportedAndSelectsTheDspBypass)
{
    // With a latency reported, bypass goes through the DSP, unlike the zero-latency case, where
    // the DSP's bypass is not called.
    dsp().latencySamples = 12;
    prepare();
    EXPECT_EQ (processor.getLatencySamples(), 12);
    juce::AudioBuffer<float> buffer (4, 16);
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
    EXPECT_EQ (dsp().bypassedBlocks, 1);
}

// Main input and output must match and be mono or stereo; equal layouts alone are not enough, as
// the disabled and three-channel pairs show.
TEST_F (BaseProcessorTest, BaseBusRule)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] = {
        { Set::stereo(), Set::stereo(), true },        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },         { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (BaseProcessorTest, AudioPathDoesNotAllocate)
{
    prepare();
    runBlock(); // let the host meter's first notification settle
    // Buffers are created before counting starts, so their own memory is not counted. They hold
    // 256 samples although 64 were prepared, so blocks larger than announced are covered as well.
    juce::AudioBuffer<float> floats (4, 256);
    juce::AudioBuffer<double> doubles (4, 256);
    juce::MidiBuffer midi;

    ScopedAllocationCount allocations;
    for (int i = 0; i < 10; ++i)
    {
        // Both parameters keep moving so that the forwarding code runs inside the counted section,
        // not just the steady path.
        setRaw (0, (float) i / 10.0f);
        setRaw (1, (float) (i % 3));
        processor.processBlock (floats, midi);
        processor.processBlock (doubles, midi);
        processor.processBlockBypassed (floats, midi);
    }
    EXPECT_EQ (allocations.count(), 0);
}
