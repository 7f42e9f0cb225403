#pragma once

#include <cstdint>

namespace Quill
{
class BaseProcessor;

// The framework's audio algorithm interface. The processor owns one, prepares it,
// forwards parameter changes and blocks to it on the audio thread, and the editor
// reads its meters from the message thread.
class BaseDsp
{
public:
    virtual ~BaseDsp() = default;

    virtual void prepareToPlay (double sampleRate, int blockSize, int numInputChannels, int numOutputChannels) = 0;
    virtual void releaseResources() = 0;
    virtual void parameterChanged (int index, float value) = 0;
    virtual void processFloat (int numSamples, const float* const* inputs, float* const* outputs) = 0;
    virtual void processDouble (int numSamples, const double* const* inputs, double* const* outputs) = 0;
    virtual void processBypassedFloat (int numSamples, const float* const* inputs, float* const* outputs) = 0;
    virtual void processBypassedDouble (int numSamples, const double* const* inputs, double* const* outputs) = 0;
    virtual double getMeterValue (int index) = 0;
    virtual double getHostMeterValue (int index) = 0;

    int32_t latencySamples = 0;
    int32_t blockSize = 0;
    double sampleRate = 0.0; // 0 marks a DSP that was never prepared
    int32_t numInputChannels = 0;
    int32_t numOutputChannels = 0;
    // How many of the input channels belong to the main bus; the rest are side chain. The
    // processor sets it before each prepareToPlay; 0 leaves the split to the DSP.
    int32_t numMainInputChannels = 0;
    BaseProcessor* processor = nullptr; // the owner; not owned

protected:
    explicit BaseDsp (BaseProcessor* owner)
        : processor (owner)
    {
    }
};
} // namespace Quill
