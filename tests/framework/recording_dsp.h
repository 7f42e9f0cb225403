/*
 * Stands in for a real product in the framework tests: a processor with a handful of parameters
 * creates a DSP that logs calls instead of making sound. Control flows from the test through the
 * base processor into the DSP's overrides, which append to public lists that the test reads back
 * or clears. The processor keeps a second list of the changes reported to its own hook, so the two
 * routes can be compared.
 */
#pragma once

#include "base_processor.h"

#include <utility>
#include <vector>

// A DSP that records what the processor tells it, for checking the processor alone.
struct RecordingDsp : Quill::BaseDsp
{
    // The arguments of one prepareToPlay call.
    struct Prepare
    {
        double sampleRate;
        int blockSize, ins, outs;
    };

    // What the processor called, in order: a parameter's index for parameterChanged, or one
    // of these.
    enum Event
    {
        // Negative, so that these markers cannot be mistaken for parameter indices, which start at
        // 0 in the same list.
        hostMeterRead = -1,
        blockProcessed = -2
    };

    explicit RecordingDsp (Quill::BaseProcessor* owner)
        : BaseDsp (owner)
    {
        // Room is taken up front so that recording does not allocate during a block, which would
        // upset the test that counts allocations on the audio path.
        changes.reserve (4096);
        events.reserve (4096);
    }

    void prepareToPlay (double rate, int block, int ins, int outs) override
    {
        prepares.push_back ({ rate, block, ins, outs });
    }
    void releaseResources() override {}
    void parameterChanged (int index, float value) override
    {
        changes.emplace_back (index, value);
        events.push_back (index);
    }
    void processFloat (int n, const float* const* in, float* const* out) override { record (n, in, out); }
    void processDouble (int n, const double* const* in, double* const* out) override
    {
        ++doubleBlocks;
        record (n, in, out);
    }
    void processBypassedFloat (int, const float* const*, float* const*) override { ++bypassedBlocks; }
    void processBypassedDouble (int, const double* const*, double* const*) override { ++bypassedBlocks; }
    double getMeterValue (int) override { return 0.0; }
    double getHostMeterValue (int index) override
    {
        events.push_back (hostMeterRead);
        return index == 0 ? hostMeter : 0.0;
    }

    // Shared by both precisions. The samples are neither read nor written, so an in-place buffer
    // comes back as it was.
    template <typename Sample>
    void record (int n, const Sample* const* in, Sample* const* out)
    {
        ++blocks;
        events.push_back (blockProcessed);
        lastNumSamples = n;
        // Compares the two arrays of channel pointers, not the channels in them; the casts bring
        // their differing const types together.
        inPlace = (const void*) in == (const void*) out;
    }

    std::vector<Prepare> prepares;
    std::vector<std::pair<int, float>> changes;
    std::vector<int> events;
    // A double-precision block raises both blocks and doubleBlocks; a bypassed one raises
    // bypassedBlocks alone.
    int blocks = 0, doubleBlocks = 0, bypassedBlocks = 0, lastNumSamples = 0;
    bool inPlace = false;
    double hostMeter = 0.25;
};

// A small product: three float parameters, one choice, one host meter, and a
// side-chain bus so that channel counts can change.
struct RecordingProcessor : Quill::BaseProcessor
{
    RecordingProcessor()
        : BaseProcessor (BusesProperties()
                             .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                             .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true))
    {
        dsp = std::make_unique<RecordingDsp> (this);
        ownChanges.reserve (4096);
        // Called from this constructor, the virtual call reaches the version below. The state tree
        // is set after it, once the parameters exist.
        createParameters();
        parameterState.state = juce::ValueTree ("OK");
    }

    void createParameters() override
    {
        // The first argument is the index under which a change is reported. The host meter counts
        // from 0 in a numbering of its own.
        createFloatParameter (0, "Alpha", 0.5f, 0.0f, 100.0f, " %", 1, false);
        createChoicesParameter (1, "Mode", { "A", "B", "C" }, 0, 1, false);
        createFloatParameter (2, "Beta", 0.25f, 0.0f, 100.0f, " %", 1, false);
        createFloatParameter (3, "Gamma", 1.0f, 0.0f, 100.0f, " %", 1, false);
        createHostMeterParameter (0, "Meter");
    }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        // When set, admits layouts the base rule refuses, such as mono in and stereo out.
        return acceptAnyLayout || BaseProcessor::isBusesLayoutSupported (layout);
    }

    void parameterChanged (int index, float value) override { ownChanges.emplace_back (index, value); }

    RecordingDsp& recorder() { return static_cast<RecordingDsp&> (*dsp); }

    std::vector<std::pair<int, float>> ownChanges;
    bool acceptAnyLayout = false;
};
