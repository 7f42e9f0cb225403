#pragma once

#include "parameter_snapshot.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Quill
{
class BaseProcessor;

// Two complete settings per instance. The parameters always hold the live slot; the
// other one is kept here. Until the user switches or copies, the other slot follows the
// live one (a state saved before there were two slots starts with B equal to A).
struct ABSlots
{
    enum Slot
    {
        a = 0,
        b = 1
    };

    Slot live = a;
    ParameterSnapshot other;
    bool otherIsSet = false;

    bool operator== (const ABSlots& o) const
    {
        return live == o.live && otherIsSet == o.otherIsSet && (! otherIsSet || other == o.other);
    }
};

namespace AB
{
    // The values of a slot: the parameters' for the live one.
    ParameterSnapshot slotValues (BaseProcessor& processor, ABSlots::Slot slot);

    // Makes the other slot live, as one edit; the values reach the DSP at the next block.
    void switchSlots (BaseProcessor& processor);
    void copy (BaseProcessor& processor, ABSlots::Slot from, ABSlots::Slot to);

    // The state chunk carries the slot that is not live only when it differs, so that a
    // state without one saves as the same bytes as before.
    void writeToState (BaseProcessor& processor, juce::ValueTree& state);
    // Takes the slots out of a state about to be restored, before the parameters take it.
    void takeFromState (BaseProcessor& processor, juce::ValueTree& state);
    // After the parameters took the restored state: the other slot over their values.
    void finishRestore (BaseProcessor& processor);
} // namespace AB
} // namespace Quill
