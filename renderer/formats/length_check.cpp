/*
 * Weighs the frame count a header declares against the frames present: too large a claim throws, a
 * tolerable shortfall gives a note, and anything else an empty string.
 */
#include "length_check.h"

#include "progress_bar.h"

namespace Quill::Render
{
juce::String framesText (juce::int64 frames, double sampleRate)
{
    return juce::String (frames) + (frames == 1 ? " frame (" : " frames (")
        + durationText ((double) frames / sampleRate) + ")";
}

juce::String judgeLength (const StreamLayout& layout, juce::int64 framesPresent, bool exact)
{
    const auto declared = layout.declaredFrames;
    const auto rate = layout.sampleRate;
    // Only an exact count gets the allowance. With 1000 frames held, a claim of 2000 passes as cut
    // short and 2001 is refused; against an upper bound of 1000, 1001 is already refused.
    const auto limit = exact ? framesPresent * cutShortAllowance : framesPresent;
    if (declared > limit)
        throw HeaderProblem (layout.declaredBy + " declares " + framesText (declared, rate)
                             + (exact
                                    ? " but the file holds " + framesText (framesPresent, rate)
                                    : ", more than the file can hold (" + juce::String (framesPresent) + " at most)"));

    if (! exact || declared <= framesPresent)
        return {};
    return "cut short: " + layout.declaredBy + " declares " + durationText ((double) declared / rate)
        + ", the file holds " + durationText ((double) framesPresent / rate);
}
} // namespace Quill::Render
