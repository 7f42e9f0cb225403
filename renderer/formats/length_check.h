#pragma once

#include "stream_layout.h"

namespace Quill::Render
{
// A header may claim up to this many times the frames its file holds and still be a file
// cut short, as when a recording stopped or a copy broke off: the frames it holds are
// rendered. A larger claim is a damaged header, and the file is refused.
inline constexpr juce::int64 cutShortAllowance = 2;

// Judges the header's claims against `framesPresent`: the frames the file holds when
// `exact`, or the most it could hold. Throws HeaderProblem for a claim beyond them (for
// an upper bound, any claim beyond it). Returns a note for a file cut short, else "".
juce::String judgeLength (const StreamLayout& layout, juce::int64 framesPresent, bool exact);

// "648911018 frames (3:45:17.3)"
juce::String framesText (juce::int64 frames, double sampleRate);
} // namespace Quill::Render
