/*
 * Gathers the processor's parameters once, then sets randomly picked ones to random normalised
 * values, keeping a count for each so that a test can tell whether the whole set was reached.
 */
#include "random_automation.h"

#include <algorithm>

RandomAutomation::RandomAutomation (Quill::BaseProcessor& processor, int64_t seed)
    : random (seed)
{
    for (int i = 0; i < processor.numParameters; ++i)
        parameters.push_back (processor.parameterState.getParameter (processor.parameterIds[(size_t) i]));
}

void RandomAutomation::step (int maxEvents)
{
    const int count = random.nextInt (maxEvents + 1);
    for (int e = 0; e < count; ++e)
    {
        const int index = random.nextInt ((int) parameters.size());
        // Both ends of the range now and then: they select different code (filters off,
        // the last choice of a list).
        const int pick = random.nextInt (16);
        const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat();
        parameters[(size_t) index]->setValueNotifyingHost (value);
        ++perParameter[(size_t) index];
        ++events;
    }
}

bool RandomAutomation::movedEveryParameter() const
{
    // The array has room for maxParameters, and slots past the parameters in use stay at zero, so
    // the check must stop at parameters.size().
    return std::all_of (perParameter.begin(), perParameter.begin() + (std::ptrdiff_t) parameters.size(),
                        [] (int64_t n) { return n > 0; });
}
