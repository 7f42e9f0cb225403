#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own step of its Linux message loop: runDispatchLoopUntil needs modal loops, which
// the plug-in builds leave out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers every message posted so far, and those they post in turn.
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
