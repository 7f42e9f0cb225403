// The two settings of an instance and the editor's undo history, without a window: the
// editor's controls call the same functions and send the same gestures.
#include "ab_slots.h"
#include "corvane_processor.h"
#include "undo_history.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quill;

class ABAndUndo : public testing::Test
{
protected:
    float value (const char* id) { return processor.parameterState.getParameter (id)->getValue(); }

    // A knob drag as the editor's slider attachment makes it: a gesture around the moves.
    void drag (const char* id, float to)
    {
        auto* p = processor.parameterState.getParameter (id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (0.5f * (p->getValue() + to));
        p->setValueNotifyingHost (to);
        p->endChangeGesture();
    }
    // Host automation: no gesture.
    void automate (const char* id, float to) { processor.parameterState.getParameter (id)->setValueNotifyingHost (to); }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    CorvaneProcessor processor;
    UndoHistory& history = *processor.undoHistory;
};

TEST_F (ABAndUndo, SwitchingAndCopyingSlots)
{
    drag ("Attack", 0.2f); // A
    AB::switchSlots (processor);
    EXPECT_EQ (processor.abSlots.live, ABSlots::b);
    EXPECT_FLOAT_EQ (value ("Attack"), 0.2f); // B starts as A
    drag ("Attack", 0.7f);
    AB::switchSlots (processor);
    EXPECT_EQ (processor.abSlots.live, ABSlots::a);
    EXPECT_FLOAT_EQ (value ("Attack"), 0.2f);
    EXPECT_FLOAT_EQ (AB::slotValues (processor, ABSlots::b).values[CorvaneParam::attack], 0.7f);

    AB::copy (processor, ABSlots::a, ABSlots::b); // into the slot that is not live
    EXPECT_FLOAT_EQ (AB::slotValues (processor, ABSlots::b).values[CorvaneParam::attack], 0.2f);
    drag ("Attack", 0.9f);
    AB::switchSlots (processor);
    AB::copy (processor, ABSlots::a, ABSlots::b); // into the live one: the parameters change
    EXPECT_FLOAT_EQ (value ("Attack"), 0.9f);
}

TEST_F (ABAndUndo, TheOtherSlotThroughTheStateChunk)
{
    const auto untouched = save();
    drag ("Mix", 0.3f);
    AB::switchSlots (processor);
    drag ("Mix", 0.6f);
    drag ("Detector", 1.0f);
    const auto withB = save();

    CorvaneProcessor restored;
    restored.setStateInformation (withB.getData(), (int) withB.getSize());
    EXPECT_EQ (restored.abSlots.live, ABSlots::b);
    EXPECT_FLOAT_EQ (restored.parameterState.getParameter ("Mix")->getValue(), 0.6f);
    const auto a = AB::slotValues (restored, ABSlots::a);
    EXPECT_FLOAT_EQ (a.values[CorvaneParam::mix], 0.3f);
    EXPECT_FLOAT_EQ (a.values[CorvaneParam::detector], 0.0f);
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, withB);

    // A state without slots starts B equal to A, and saves as it came.
    restored.setStateInformation (untouched.getData(), (int) untouched.getSize());
    EXPECT_EQ (restored.abSlots.live, ABSlots::a);
    EXPECT_TRUE (AB::slotValues (restored, ABSlots::b) == AB::slotValues (restored, ABSlots::a));
    juce::MemoryBlock same;
    restored.getStateInformation (same);
    EXPECT_EQ (same, untouched);
}

TEST_F (ABAndUndo, UndoAndRedoStepByStep)
{
    drag ("Attack", 0.2f);
    drag ("Attack", 0.4f);
    automate ("Release", 0.9f); // not a step, and undo leaves it
    AB::switchSlots (processor);
    drag ("Ratio", 0.8f);

    EXPECT_TRUE (history.undo()); // the drag in B
    EXPECT_FLOAT_EQ (value ("Ratio"), processor.parameterState.getParameter ("Ratio")->getDefaultValue());
    EXPECT_TRUE (history.undo()); // the switch
    EXPECT_EQ (processor.abSlots.live, ABSlots::a);
    EXPECT_TRUE (history.undo());
    EXPECT_FLOAT_EQ (value ("Attack"), 0.2f);
    EXPECT_FLOAT_EQ (value ("Release"), 0.9f);
    EXPECT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (value ("Attack"), 0.4f);
    EXPECT_TRUE (history.redo());
    EXPECT_EQ (processor.abSlots.live, ABSlots::b);
    EXPECT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (value ("Ratio"), 0.8f);
    EXPECT_FALSE (history.redo());

    // A new step after undoing drops what could be redone.
    EXPECT_TRUE (history.undo());
    drag ("Knee", 0.1f);
    EXPECT_FALSE (history.canRedo());
}

TEST_F (ABAndUndo, HostChangesAreNoStepsAndTheHistoryIsLong)
{
    processor.setCurrentProgram (3);
    processor.setCurrentProgram (3);
    automate ("Attack", 0.3f);
    EXPECT_FALSE (history.canUndo());

    for (int i = 1; i <= 150; ++i)
        drag ("Mix", (float) i / 200.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (history.undo()) << i;
    EXPECT_FLOAT_EQ (value ("Mix"), 50.0f / 200.0f);
}
} // namespace
