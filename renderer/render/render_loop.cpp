/*
 * Carries a whole audio file through the processor in one reused block: read, refuse non-finite
 * samples, meter, process in place, meter again, write. The main input fills the first channels
 * and the side chain the channels after them. `wide` has channels only in double precision, and
 * that channel count is the switch that readBlock, process and the write step go by. The float
 * block is kept in step with it, so the meters need only one kind of sample. The order of the
 * steps matters because the processed samples replace the input.
 */
#include "render_loop.h"

#include "double_float_reader.h"
#include "render_error.h"
#include "sample_coding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quill::Render
{
namespace
{
    // The block goes through the processor in single or double precision; the meters always
    // see the float samples. In double precision `wide` holds the inputs as read.
    void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block, juce::AudioBuffer<double>& wide,
                  int numSamples, int outputChannels)
    {
        juce::MidiBuffer midi;
        const int channels = block.getNumChannels();
        if (wide.getNumChannels() == 0)
        {
            // The view borrows the block's memory instead of copying it, so the result replaces
            // the input. Its length is numSamples because the last block of a file can be shorter
            // than the buffer.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, numSamples);
            processor.processBlock (view, midi);
            return;
        }

        juce::AudioBuffer<double> view (wide.getArrayOfWritePointers(), channels, numSamples);
        processor.processBlock (view, midi);
        // Only the main channels are narrowed back: with 2 main and 2 side-chain channels, 4 are
        // processed and the first 2 reach the float block.
        for (int c = 0; c < outputChannels; ++c)
            std::transform (wide.getReadPointer (c), wide.getReadPointer (c) + numSamples, block.getWritePointer (c),
                            [] (double sample) { return (float) sample; });
    }

    // For a render in double precision: channels [first, first + reader's channels) of the
    // wide block, at full precision where the file holds 64-bit floats, and the float block
    // in step for the meters.
    void readWide (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& block, juce::AudioBuffer<double>& wide,
                   int first, juce::int64 position, int numSamples)
    {
        const int channels = (int) reader.numChannels;
        auto* doubles = dynamic_cast<DoubleFloatReader*> (&reader);
        if (doubles == nullptr)
        {
            readInto (reader, block, first, position, numSamples);
            for (int c = first; c < first + channels; ++c)
                std::copy_n (block.getReadPointer (c), numSamples, wide.getWritePointer (c));
            return;
        }
        // Adding `first` moves along the array of channel pointers, not along the samples, so the
        // reader's channel 0 lands in channel `first`.
        if (! doubles->readDoubles (wide.getArrayOfWritePointers() + first, position, numSamples))
            throw RenderFailure ("cannot read the audio at sample " + std::to_string (position));
        for (int c = first; c < first + channels; ++c)
            std::transform (wide.getReadPointer (c), wide.getReadPointer (c) + numSamples, block.getWritePointer (c),
                            [] (double sample) { return (float) sample; });
    }

    void readBlock (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& block, juce::AudioBuffer<double>& wide,
                    int first, juce::int64 position, int numSamples)
    {
        if (wide.getNumChannels() > 0)
            readWide (reader, block, wide, first, position, numSamples);
        else
            readInto (reader, block, first, position, numSamples);
    }

    // The gain-reduction meter reads 0 while the compressor is switched off: no reading,
    // which the summaries show as no gain reduction rather than an infinite one.
    float gainFromMeter (double reading)
    {
        // A reading of 0.5 is passed on as 0.5; a negative reading or NaN fails the comparison
        // just as 0 does and becomes 1, a gain that changes nothing.
        return reading > 0.0 ? (float) reading : 1.0f;
    }

    // A float file can hold NaN or infinity, which the compressor would spread and every
    // level would hide: refused, naming where the first one is.
    void refuseNonFinite (const juce::AudioBuffer<float>& block, int first, int channels, juce::int64 position,
                          int numSamples, double sampleRate, const char* role)
    {
        for (int c = 0; c < channels; ++c)
        {
            const float* samples = block.getReadPointer (first + c);
            // Samples are counted from 0 over the whole file and channels from 1: at position
            // 1024, i = 3 in the first channel is reported as sample 1027 of channel 1.
            for (int i = 0; i < numSamples; ++i)
                if (! std::isfinite (samples[i]))
                    throw BadInput ((juce::String (role) + ": sample " + juce::String (position + i) + " ("
                                     + durationText ((double) (position + i) / sampleRate) + ") of channel "
                                     + juce::String (c + 1) + " is not a number (NaN or infinity)")
                                        .toStdString());
        }
    }
} // namespace

void readInto (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& block, int first, juce::int64 position,
               int numSamples)
{
    const int channels = (int) reader.numChannels;
    // With 10000 samples in the file, position 9728 and a block of 512, 272 are available and the
    // other 240 become silence. Past the end the difference is negative and is limited to 0, so
    // nothing is read.
    const auto available = juce::jlimit<juce::int64> (0, numSamples, reader.lengthInSamples - position);
    // There is room for two channel pointers, so a reader passed in must have 1 or 2 channels.
    std::array<float*, 2> destinations {};
    for (int c = 0; c < channels; ++c)
        destinations[(size_t) c] = block.getWritePointer (first + c);

    // Integers are read as they are and scaled here, by the inverse of the writer's scale.
    if (available > 0
        && ! reader.read (reinterpret_cast<int* const*> (destinations.data()), channels, position, (int) available,
                          false))
        throw RenderFailure ("cannot read the audio at sample " + std::to_string (position));
    // Until this step the float buffer holds the bit patterns of integers, so it must not be used
    // as audio before the conversion, which works in place.
    if (! reader.usesFloatingPointData)
        for (int c = 0; c < channels; ++c)
            integersToFloats (destinations[(size_t) c], (int) available);
    // The block is reused and still holds the previous block's processed samples, which would
    // otherwise be heard after the reader's end.
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::clear (destinations[(size_t) c] + available, numSamples - (int) available);
}

void renderStream (BaseProcessor& processor, const PlaybackFormat& format, RenderStreams streams, RenderMeters meters,
                   Progress& progress, const std::atomic<bool>& stop)
{
    const int channels = std::max (format.totalChannels(), format.mainChannels);
    juce::AudioBuffer<float> block (channels, format.blockSize);
    juce::AudioBuffer<double> wide (format.doublePrecision ? channels : 0, format.blockSize);
    // The input alone sets the length: a longer side chain is cut off there. An empty input never
    // enters the loop, so nothing is written.
    const juce::int64 length = streams.input.lengthInSamples;
    SampleWriter output (streams.output, format.mainChannels, format.blockSize);

    for (juce::int64 position = 0; position < length;)
    {
        if (stop.load())
            throw Interrupted();
        const int n = (int) std::min<juce::int64> (format.blockSize, length - position);

        readBlock (streams.input, block, wide, 0, position, n);
        // Only a floating-point file can hold such values, so integer files skip the scan. It has
        // to come before the meters and the processor see the block.
        if (streams.input.usesFloatingPointData)
            refuseNonFinite (block, 0, format.mainChannels, position, n, format.sampleRate, "IN");
        if (streams.sideChain != nullptr)
        {
            readBlock (*streams.sideChain, block, wide, format.mainChannels, position, n);
            if (streams.sideChain->usesFloatingPointData)
                refuseNonFinite (block, format.mainChannels, format.sideChainChannels, position, n, format.sampleRate,
                                 "SC");
        }

        // The input is metered before process, which overwrites these same channels.
        meters.levels.addInput (block.getArrayOfReadPointers(), format.mainChannels, n);
        meters.inputLoudness.add (block.getArrayOfReadPointers(), n);
        process (processor, block, wide, n, format.mainChannels);
        // The meter is read after process, so the reading belongs to this block. There is one
        // reading per block, so the block size sets how finely gain reduction is followed.
        meters.levels.addOutput (block.getArrayOfReadPointers(), format.mainChannels, n,
                                 gainFromMeter (processor.dsp->getHostMeterValue (0)));
        meters.outputLoudness.add (block.getArrayOfReadPointers(), n);

        // The doubles are written only when the render has them and the output keeps them;
        // otherwise the float block goes out, which holds the same main channels narrowed.
        const bool written = wide.getNumChannels() > 0 && output.keepsDoubles()
            ? output.write (wide.getArrayOfReadPointers(), n)
            : output.write (block.getArrayOfReadPointers(), n);
        if (! written)
            throw RenderFailure ("cannot write the output file (disk full?)");
        position += n;
        progress.update (position);
    }
}
} // namespace Quill::Render
