/*
 * Drives the processor over the input in blocks, with one float block that is read into, metered,
 * processed in place, metered again and written. Main channels come first in it and side-chain
 * channels follow. Double precision exists only around the call to the processor: process widens
 * the samples into `wide` and narrows the main channels back. A `wide` without channels selects
 * single precision.
 */
#include "render_loop.h"

#include "render_error.h"

#include <algorithm>
#include <array>

namespace Quill::Render
{
namespace
{
    // The block goes through the processor in single or double precision; the files and
    // the meters always see the float samples.
    void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block, juce::AudioBuffer<double>& wide,
                  int numSamples, int outputChannels)
    {
        juce::MidiBuffer midi;
        const int channels = block.getNumChannels();
        if (wide.getNumChannels() == 0)
        {
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, numSamples);
            processor.processBlock (view, midi);
            return;
        }

        // All channels are widened, side chain included, because the processor reads its key from
        // the same buffer. On the way back only the output channels matter.
        for (int c = 0; c < channels; ++c)
            std::copy_n (block.getReadPointer (c), numSamples, wide.getWritePointer (c));
        juce::AudioBuffer<double> view (wide.getArrayOfWritePointers(), channels, numSamples);
        processor.processBlock (view, midi);
        for (int c = 0; c < outputChannels; ++c)
            std::copy_n (wide.getReadPointer (c), numSamples, block.getWritePointer (c));
    }
} // namespace

void readInto (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& block, int first, juce::int64 position,
               int numSamples)
{
    const int channels = (int) reader.numChannels;
    // For a reader of 1000 samples at position 512 and a block of 512, 488 are available; a
    // position past the end gives 0, and the read is skipped.
    const auto available = juce::jlimit<juce::int64> (0, numSamples, reader.lengthInSamples - position);
    std::array<float*, 2> destinations {};
    for (int c = 0; c < channels; ++c)
        destinations[(size_t) c] = block.getWritePointer (first + c);

    if (available > 0 && ! reader.read (destinations.data(), channels, position, (int) available))
        throw RenderFailure ("cannot read the audio at sample " + std::to_string (position));
    // Whatever the reader could not fill is cleared, since the reused block still holds the
    // previous block's samples there.
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::clear (destinations[(size_t) c] + available, numSamples - (int) available);
}

void renderStream (BaseProcessor& processor, const PlaybackFormat& format, RenderStreams streams, RenderMeters meters,
                   Progress& progress, const std::atomic<bool>& stop)
{
    const int channels = std::max (format.totalChannels(), format.mainChannels);
    juce::AudioBuffer<float> block (channels, format.blockSize);
    juce::AudioBuffer<double> wide (format.doublePrecision ? channels : 0, format.blockSize);
    const juce::int64 length = streams.input.lengthInSamples;

    for (juce::int64 position = 0; position < length;)
    {
        // The flag is looked at once per block, so a stop request takes effect after the current
        // block at the latest.
        if (stop.load())
            throw Interrupted();
        const int n = (int) std::min<juce::int64> (format.blockSize, length - position);

        readInto (streams.input, block, 0, position, n);
        if (streams.sideChain != nullptr)
            readInto (*streams.sideChain, block, format.mainChannels, position, n);

        // Input metering has to precede process, which replaces these samples with the output.
        meters.levels.addInput (block.getArrayOfReadPointers(), format.mainChannels, n);
        meters.inputLoudness.add (block.getArrayOfReadPointers(), n);
        process (processor, block, wide, n, format.mainChannels);
        meters.levels.addOutput (block.getArrayOfReadPointers(), format.mainChannels, n,
                                 (float) processor.dsp->getHostMeterValue (0));
        meters.outputLoudness.add (block.getArrayOfReadPointers(), n);

        if (! streams.output.writeFromFloatArrays (block.getArrayOfReadPointers(), format.mainChannels, n))
            throw RenderFailure ("cannot write the output file (disk full?)");
        // The position advances only after the block is written, so progress reports samples that
        // are done, as a running total.
        position += n;
        progress.update (position);
    }
}
} // namespace Quill::Render
