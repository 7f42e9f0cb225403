#include "undo_history.h"

#include "base_processor.h"

namespace Quill
{
UndoHistory::UndoHistory (BaseProcessor& owner)
    : processor (owner)
{
    processor.addListener (this);
}

UndoHistory::~UndoHistory()
{
    processor.removeListener (this);
}

UndoHistory::State UndoHistory::current()
{
    return { takeSnapshot (processor), processor.abSlots };
}

void UndoHistory::beginEdit()
{
    if (replaying)
        return;
    if (depth++ == 0)
        before = current();
}

void UndoHistory::endEdit()
{
    if (replaying || depth == 0 || --depth > 0)
        return;
    auto after = current();
    if (after.values == before.values && after.slots == before.slots)
        return;
    done.push_back ({ before, after });
    if (done.size() > maxSteps)
        done.pop_front();
    undone.clear();
}

bool UndoHistory::undo()
{
    if (done.empty() || depth > 0)
        return false;
    auto step = done.back();
    done.pop_back();
    restore (step, false);
    undone.push_back (step);
    return true;
}

bool UndoHistory::redo()
{
    if (undone.empty() || depth > 0)
        return false;
    auto step = undone.back();
    undone.pop_back();
    restore (step, true);
    done.push_back (step);
    return true;
}

void UndoHistory::clear()
{
    done.clear();
    undone.clear();
}

// Only what the step changed goes back: a parameter the host automated since keeps the
// host's value.
void UndoHistory::restore (const Step& step, bool forward)
{
    const auto& from = forward ? step.before : step.after;
    const auto& to = forward ? step.after : step.before;
    auto target = takeSnapshot (processor);
    for (int i = 0; i < target.count && i < from.values.count; ++i)
        if (from.values.values[(size_t) i] != to.values.values[(size_t) i])
            target.values[(size_t) i] = to.values.values[(size_t) i];
    replaying = true;
    processor.abSlots = to.slots;
    applyAsUserEdit (processor, target);
    replaying = false;
}

// By address, as the registry holds them: the host meters come here from the audio thread
// every block, so nothing here locks or allocates.
bool UndoHistory::isInputParameter (int hostIndex) const
{
    const auto& parameters = processor.getParameters();
    if (hostIndex < 0 || hostIndex >= parameters.size())
        return false;
    for (int i = 0; i < processor.numParameters; ++i)
        if (processor.parameterObjects[(size_t) i] == parameters[hostIndex])
            return true;
    return false;
}

void UndoHistory::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    // The parameter first: the audio thread comes here for every block's host meters, and
    // asking which thread this is takes a lock.
    if (isInputParameter (index) && juce::MessageManager::existsAndIsCurrentThread())
        beginEdit();
}

void UndoHistory::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (isInputParameter (index) && juce::MessageManager::existsAndIsCurrentThread())
        endEdit();
}
} // namespace Quill
