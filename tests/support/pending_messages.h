#pragma once

#include "juce_compat.h"

// Delivers every message posted so far, and those they post in turn.
inline void dispatchPendingMessages()
{
    while (Quill::compat::dispatchNextSystemMessage())
    {
    }
}
