/*
 * Takes one processor through every entry of formats, a minute each. runMinute prepares the
 * processor, then processMinute loops over the blocks: host actions, input, an occasional
 * spoiling, timed processing and a check of the output. checkTiming then compares the minute's
 * segments with each other. The processor, its parameter values and the random generators carry
 * over between minutes, so a later format starts from what the earlier ones left. Counts gather in
 * Figures and are asserted once at the end, whereas timing is judged after each minute.
 */
#include "allocation_counter.h"
#include "block_timing.h"
#include "corvane_processor.h"
#include "random_automation.h"
#include "soak_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

// Ten minutes of audio through the compressor as a host drives it: random automation of
// every parameter, program changes, a new format every minute and bad samples in the
// input now and then. Nothing on the audio path may allocate, clean input must give
// finite output, and no stretch of the audio may be processed much slower than the rest.

namespace
{
// One host configuration. No side chain inputs means that the bus is disabled; with
// variableBlocks, blockSize is the longest block rather than the length of each.
struct Format
{
    double sampleRate;
    int blockSize;
    int mainInputs, sideChainInputs, outputs;
    bool doublePrecision;
    bool variableBlocks; // a host that splits blocks, at automation points for example
};

// One minute each, prepared anew between them as a host prepares off the audio thread.
constexpr std::array<Format, 10> formats { {
    { 48000.0, 512, 2, 0, 2, false, false },
    { 48000.0, 64, 2, 2, 2, false, false },
    { 44100.0, 441, 2, 0, 2, false, false },
    { 96000.0, 1024, 2, 2, 2, false, false },
    { 48000.0, 128, 1, 0, 1, false, false },
    { 48000.0, 256, 1, 2, 2, false, false },
    { 48000.0, 2048, 2, 0, 2, true, false },
    { 48000.0, 1024, 2, 1, 2, false, true },
    { 48000.0, 32, 2, 0, 2, false, false },
    { 48000.0, 480, 2, 2, 2, true, false },
} };

// Together with segmentsPerMinute this must cover SoakSignal::secondsPerMinute (5 * 12 = 60), or
// the segment index worked out in processMinute would not match the number of segments given to
// BlockTiming.
constexpr double segmentSeconds = 5.0;
constexpr int segmentsPerMinute = 12;
constexpr int blocksPerBadBlock = 200;
// Slower than this many times the minute's median, a segment counts as a slowdown.
constexpr double slowdownLimit = 2.0;

// Totals over all minutes. Clean blocks fall into two groups: those right after a bad block count
// as recoveryBlocks, and only the others can raise cleanBlocksWithBadOutput or badHostMeterValues.
struct Figures
{
    int64_t frames = 0, samples = 0, blocks = 0, allocations = 0, programChanges = 0;
    int64_t badBlocks = 0, badSamples = 0;
    int64_t cleanBlocksWithBadOutput = 0, recoveryBlocks = 0, unrecoveredBlocks = 0;
    int64_t badHostMeterValues = 0;
};

juce::AudioChannelSet channels (int n)
{
    return n == 0 ? juce::AudioChannelSet::disabled() : juce::AudioChannelSet::canonicalChannelSet (n);
}

class Soak
{
    Quill::CorvaneProcessor processor; // first: the members below refer to it

public:
    void runMinute (int minute, const Format& format)
    {
        // A fatal assertion leaves only this function, so a refused layout fails the test but the
        // next minute still runs.
        ASSERT_TRUE (prepare (format));
        // The second argument is the number of full blocks in a segment plus one: 5 * 48000 / 512
        // = 468.75 is cut to 468 and gives 469.
        BlockTiming timing (segmentsPerMinute, (int) (segmentSeconds * format.sampleRate / format.blockSize) + 1);
        if (format.doublePrecision)
            processMinute (minute, format, doubleStorage, timing);
        else
            processMinute (minute, format, floatStorage, timing);
        checkTiming (minute, format, timing);
    }

    void printTotals() const
    {
        std::printf ("[ figures  ] %lld frames (%lld samples) in %lld blocks, %lld automation events, "
                     "%lld program changes, %d format changes\n",
                     (long long) figures.frames, (long long) figures.samples, (long long) figures.blocks,
                     (long long) automation.events, (long long) figures.programChanges, (int) formats.size());
        std::printf ("[ figures  ] %lld bad samples in %lld blocks:", (long long) figures.badSamples,
                     (long long) figures.badBlocks);
        for (size_t k = 0; k < BadSamples::kindNames.size(); ++k)
            std::printf (" %s %lld", BadSamples::kindNames[k], (long long) badSamples.perKind[k]);
        std::printf ("; %lld clean blocks right after a bad one; %lld allocations while processing\n",
                     (long long) figures.recoveryBlocks, (long long) figures.allocations);
    }

    Figures figures;
    RandomAutomation automation { processor, 42 };

private:
    bool prepare (const Format& format)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels (format.mainInputs));
        layout.inputBuses.add (channels (format.sideChainInputs));
        layout.outputBuses.add (channels (format.outputs));
        // The order matters: the old format is released first, then layout and precision are set,
        // and prepareToPlay comes last so that it prepares for the new ones.
        processor.releaseResources();
        if (! processor.setBusesLayout (layout))
            return false;
        processor.setProcessingPrecision (format.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                                 : juce::AudioProcessor::singlePrecision);
        processor.prepareToPlay (format.sampleRate, format.blockSize);
        return true;
    }

    template <typename Sample>
    void processMinute (int minute, const Format& format, juce::AudioBuffer<Sample>& storage, BlockTiming& timing)
    {
        const int inputs = format.mainInputs + format.sideChainInputs;
        // Input and output share the block, so it needs the larger of the two counts: one main and
        // two side chain inputs with two outputs take three channels.
        const int bufferChannels = std::max (inputs, format.outputs);
        const auto total = (int64_t) (SoakSignal::secondsPerMinute * format.sampleRate);
        const auto segmentFrames = (int64_t) (segmentSeconds * format.sampleRate);
        // A new signal each minute, with frame starting again from 0, so each format meets all
        // four phases. The minute is the seed, which varies the noise.
        SoakSignal signal (format.sampleRate, minute);
        bool previousBlockBad = false;

        for (int64_t frame = 0; frame < total;)
        {
            // The last block is cut to end exactly on the minute: 2880000 frames in blocks of 2048
            // make 1406 full blocks and one of 512.
            const int n = (int) std::min<int64_t> (total - frame, blockLength (format));
            // Refers to the start of the storage instead of owning memory, so a block of any
            // length reuses the same samples.
            juce::AudioBuffer<Sample> block (storage.getArrayOfWritePointers(), bufferChannels, n);
            actAsHost (format.sampleRate, n);

            signal.fill (block, format.mainInputs, format.sideChainInputs, frame, n);
            for (int c = inputs; c < bufferChannels; ++c)
                block.clear (c, 0, n);
            const bool bad = random.nextInt (blocksPerBadBlock) == 0;
            if (bad)
            {
                figures.badSamples += badSamples.spoil (block, inputs, n);
                ++figures.badBlocks;
            }

            // A block belongs to the segment in which it starts. Dividing by n gives nanoseconds
            // per frame, which lets blocks of different lengths be compared.
            timing.add ((int) (frame / segmentFrames), timedProcess (block) / n);

            // A bad block's own output is not judged, as non-finite input may well give non-finite
            // output.
            if (! bad)
                checkCleanBlock (block, format.outputs, n, previousBlockBad);
            previousBlockBad = bad;
            frame += n;
            ++figures.blocks;
            figures.frames += n;
            figures.samples += (int64_t) n * format.mainInputs;
        }
    }

    int blockLength (const Format& format)
    {
        // nextInt excludes its bound, so adding 1 gives lengths from 1 to blockSize and never an
        // empty block.
        return format.variableBlocks ? 1 + random.nextInt (format.blockSize) : format.blockSize;
    }

    // Automation every block, and now and then a program change, which hosts make from
    // the message thread; here both come between blocks.
    void actAsHost (double sampleRate, int numFrames)
    {
        // This work happens outside timedProcess, so neither its time nor its allocations enter
        // the figures.
        automation.step (2);
        framesToProgramChange -= numFrames;
        if (framesToProgramChange <= 0)
        {
            processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));
            ++figures.programChanges;
            // The next change is one to three seconds away, 48000 to 144000 frames at 48000 Hz.
            // The countdown starts at 0, so the first block of the run already brings a change.
            framesToProgramChange = (int64_t) ((1.0 + 2.0 * random.nextDouble()) * sampleRate);
        }
    }

    template <typename Sample>
    double timedProcess (juce::AudioBuffer<Sample>& block)
    {
        // Counting begins before the first clock reading and the count is read after the second,
        // so the counter's own work stays out of the measured time. Only this thread's allocations
        // are seen.
        const ScopedAllocationCount allocations;
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        const auto end = std::chrono::steady_clock::now();
        figures.allocations += allocations.count();
        return std::chrono::duration<double, std::nano> (end - start).count();
    }

    // The block right after a bad one is counted apart: it shows whether the DSP
    // recovers at once.
    template <typename Sample>
    void checkCleanBlock (const juce::AudioBuffer<Sample>& block, int outputs, int n, bool afterBadBlock)
    {
        // Only the output channels are examined; any side chain channels beyond them hold no
        // output.
        const bool finite = allFinite (block, 0, outputs, n);
        if (afterBadBlock)
        {
            ++figures.recoveryBlocks;
            figures.unrecoveredBlocks += finite ? 0 : 1;
            // The meter is left out here, because its value comes from the previous block, which
            // was the bad one.
            return;
        }
        figures.cleanBlocksWithBadOutput += finite ? 0 : 1;
        // The host meter is pushed at the start of the block, from the previous block.
        const float meter = hostMeter->getValue();
        // A NaN fails both comparisons and so counts as bad too.
        figures.badHostMeterValues += (meter >= 0.0f && meter <= 1.0f) ? 0 : 1;
    }

    void checkTiming (int minute, const Format& format, const BlockTiming& timing) const
    {
        const double median = timing.median();
        const auto segments = timing.segmentMedians();
        std::printf (
            "[ minute %d ] %6.0f Hz, %s%4d frames, %d+%d in, %d out, %s: %6.1f ns per frame; segments:", minute,
            format.sampleRate, format.variableBlocks ? "1 to " : "", format.blockSize, format.mainInputs,
            format.sideChainInputs, format.outputs, format.doublePrecision ? "double" : "float", median);
        for (double s : segments)
            std::printf (" %.2f", s / median);
        std::printf ("\n");
        // Expectations rather than assertions, so each slow segment is reported. Segment 9, for
        // example, is named as 45 seconds onwards, where the silence begins.
        for (size_t s = 0; s < segments.size(); ++s)
            EXPECT_LE (segments[s], slowdownLimit * median)
                << "minute " << minute << ", seconds " << (double) s * segmentSeconds << " onwards";
    }

    juce::RangedAudioParameter* hostMeter = processor.parameterState.getParameter (processor.hostMeterIds[0]);
    // The storage must hold the largest format, now four channels and 2048 frames; a longer or
    // wider one in the table needs larger buffers here.
    juce::AudioBuffer<float> floatStorage { 8, 2048 };
    juce::AudioBuffer<double> doubleStorage { 8, 2048 };
    juce::MidiBuffer midi;
    // Fixed seeds give the same choices in every run, so a failure can be met again.
    juce::Random random { 5 };
    BadSamples badSamples { 11 };
    int64_t framesToProgramChange = 0;
};
} // namespace

TEST (Soak, TenMinutesOfAutomationFormatChangesAndBadInput)
{
    Soak soak;
    for (int minute = 0; minute < (int) formats.size(); ++minute)
        soak.runMinute (minute, formats[(size_t) minute]);
    soak.printTotals();

    const auto& f = soak.figures;
    EXPECT_EQ (f.allocations, 0);
    EXPECT_EQ (f.cleanBlocksWithBadOutput, 0) << "clean input gave NaN or infinite output";
    EXPECT_EQ (f.unrecoveredBlocks, 0) << "of " << f.recoveryBlocks << " clean blocks right after a bad one";
    EXPECT_EQ (f.badHostMeterValues, 0);
    // Guards against an empty success: without bad blocks and with parameters never moved, the
    // checks above would prove little.
    EXPECT_GT (f.badBlocks, 0);
    EXPECT_TRUE (soak.automation.movedEveryParameter());
}
