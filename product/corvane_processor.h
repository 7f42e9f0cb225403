#pragma once

#include "base_processor.h"

namespace Quill
{
// The compressor: main input, output and a side-chain input, its parameter table,
// factory programs and DSP.
class CorvaneProcessor : public BaseProcessor
{
public:
    CorvaneProcessor();
    ~CorvaneProcessor() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void createParameters() override;
    void createPresets() override;

    static BusesProperties createBuses();
};
} // namespace Quill
