#pragma once

#include "ab_slots.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>

namespace Quill
{
class BaseProcessor;

// The editor's undo and redo. A step is whatever changed between the start of the
// user's first change gesture and the end of the last one overlapping it: a knob drag,
// a switch click, a program or listing applied, an A/B switch or copy. Host automation
// and host program changes send no gestures and are never steps; gestures on any thread
// but the message thread (the host meters, set per block) are ignored.
class UndoHistory : private juce::AudioProcessorListener
{
public:
    static constexpr size_t maxSteps = 200;

    explicit UndoHistory (BaseProcessor& processor);
    ~UndoHistory() override;

    // Brackets an edit made of several changes (nestable). Message thread.
    void beginEdit();
    void endEdit();

    bool canUndo() const { return ! done.empty(); }
    bool canRedo() const { return ! undone.empty(); }
    // Each sets back the parameters the step changed, and the A/B slots. Message thread.
    bool undo();
    bool redo();
    void clear();

    struct ScopedEdit
    {
        explicit ScopedEdit (UndoHistory& h)
            : history (h)
        {
            history.beginEdit();
        }
        ~ScopedEdit() { history.endEdit(); }
        UndoHistory& history;
    };

private:
    struct State
    {
        ParameterSnapshot values;
        ABSlots slots;
    };
    struct Step
    {
        State before, after;
    };

    State current();
    void restore (const Step& step, bool forward);
    bool isInputParameter (int hostIndex) const;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    BaseProcessor& processor;
    std::deque<Step> done, undone;
    State before;
    int depth = 0;
    bool replaying = false;
};
} // namespace Quill
