#pragma once

#include "base_processor.h"

#include <array>
#include <cstdint>
#include <vector>

// Moves the processor's input parameters to random valid values (0 to 1) the way a
// host's automation does from its audio thread: through each parameter's own value,
// which notifies its listeners. It allocates only when constructed.
class RandomAutomation
{
public:
    RandomAutomation (Quill::BaseProcessor& processor, int64_t seed);

    // Sets up to maxEvents parameters, chosen at random, each to a random value.
    void step (int maxEvents);

    // Whether every input parameter has been set at least once.
    bool movedEveryParameter() const;

    int64_t events = 0;

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    std::array<int64_t, Quill::BaseProcessor::maxParameters> perParameter {};
    juce::Random random;
};
