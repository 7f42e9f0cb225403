/*
 * Keeps a second complete set of parameter values beside the live one, and switches, copies, saves
 * and restores the pair. The live values are read from the parameters by snapshot; just the other
 * slot is stored, in the processor's abSlots. Restoring takes two steps around the parameters' own
 * restore: takeFromState moves the slots into pendingSlots, and finishRestore builds the other
 * slot from them.
 */
#include "ab_slots.h"

#include "base_processor.h"
#include "undo_history.h"

#include <cmath>
#include <utility>

namespace Quill::AB
{
namespace
{
    constexpr const char* slotsTag = "AB";
    constexpr const char* liveAttribute = "live";

    ABSlots::Slot otherThan (ABSlots::Slot slot)
    {
        return slot == ABSlots::a ? ABSlots::b : ABSlots::a;
    }

    // May return null for an ID the state does not know, so callers check before use.
    juce::RangedAudioParameter* parameterAt (BaseProcessor& processor, int index)
    {
        return processor.parameterState.getParameter (processor.parameterIds[(size_t) index]);
    }

    // Brackets a scope as one undo edit, closed on every way out. It has to be a named variable: a
    // temporary would end the edit at once.
    struct Edit
    {
        explicit Edit (BaseProcessor& p)
            : processor (p)
        {
            if (processor.undoHistory != nullptr)
                processor.undoHistory->beginEdit();
        }
        ~Edit()
        {
            if (processor.undoHistory != nullptr)
                processor.undoHistory->endEdit();
        }
        BaseProcessor& processor;
    };
} // namespace

ParameterSnapshot slotValues (BaseProcessor& processor, ABSlots::Slot slot)
{
    const auto& slots = processor.abSlots;
    if (slot == slots.live || ! slots.otherIsSet)
        return takeSnapshot (processor);
    return slots.other;
}

void switchSlots (BaseProcessor& processor)
{
    const Edit edit (processor);
    auto& slots = processor.abSlots;
    // Read before slots.other is overwritten, or the target would be lost. With live A at 0.3 and
    // B at 0.7, target is 0.7, other becomes 0.3, and the parameters then take 0.7. On the first
    // switch both are equal.
    const auto target = slotValues (processor, otherThan (slots.live));
    slots.other = takeSnapshot (processor);
    slots.otherIsSet = true;
    slots.live = otherThan (slots.live);
    applyAsUserEdit (processor, target);
}

void copy (BaseProcessor& processor, ABSlots::Slot from, ABSlots::Slot to)
{
    if (from == to)
        return;
    const Edit edit (processor);
    auto& slots = processor.abSlots;
    const auto values = slotValues (processor, from);
    // The live slot exists only as the parameters, so copying into it has to change them.
    if (to == slots.live)
    {
        applyAsUserEdit (processor, values);
        return;
    }
    slots.other = values;
    slots.otherIsSet = true;
}

void writeToState (BaseProcessor& processor, juce::ValueTree& state)
{
    const auto& slots = processor.abSlots;
    const auto live = takeSnapshot (processor);
    // With B live the tree is written even if both slots match, since the letter itself must
    // survive.
    if (slots.live == ABSlots::a && (! slots.otherIsSet || slots.other == live))
        return;
    juce::ValueTree tree (slotsTag);
    tree.setProperty (liveAttribute, slots.live == ABSlots::a ? "A" : "B", nullptr);
    const auto other = slotValues (processor, otherThan (slots.live));
    for (int i = 0; i < other.count; ++i)
        if (auto* parameter = parameterAt (processor, i))
        {
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", parameter->paramID, nullptr);
            // Saved as the plain value, though the snapshot holds 0 to 1; finishRestore converts
            // back.
            child.setProperty ("value", parameter->convertFrom0to1 (other.values[(size_t) i]), nullptr);
            tree.appendChild (child, nullptr);
        }
    state.appendChild (tree, nullptr);
}

void takeFromState (BaseProcessor& processor, juce::ValueTree& state)
{
    processor.pendingSlots = state.getChildWithName (slotsTag);
    // Removes duplicates as well; the first one was kept above and stays alive through its
    // reference count.
    while (state.getChildWithName (slotsTag).isValid())
        state.removeChild (state.getChildWithName (slotsTag), nullptr);
}

void finishRestore (BaseProcessor& processor)
{
    auto& slots = processor.abSlots;
    // Emptied as it is read, so a later restore cannot pick up old slots.
    const auto tree = std::exchange (processor.pendingSlots, {});
    slots = {};
    if (! tree.isValid())
        return;
    slots.live = tree.getProperty (liveAttribute).toString() == "B" ? ABSlots::b : ABSlots::a;
    // Starts from the restored live values, so a parameter that the tree lacks, or holds as NaN,
    // keeps its live value.
    slots.other = takeSnapshot (processor);
    slots.otherIsSet = true;
    for (int i = 0; i < slots.other.count; ++i)
        if (auto* parameter = parameterAt (processor, i))
        {
            const auto child = tree.getChildWithProperty ("id", parameter->paramID);
            if (! child.isValid() || ! child.hasProperty ("value"))
                continue;
            const float plain = (float) child.getProperty ("value");
            if (! std::isnan (plain))
                slots.other.values[(size_t) i] = parameter->convertTo0to1 (plain);
        }
}
} // namespace Quill::AB
