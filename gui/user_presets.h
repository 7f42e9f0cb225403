#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
class BaseProcessor;

// The user's own presets: the listings "Save Preset..." writes, read back from the
// editor, and the factory programs chosen there. Both apply as one edit of the user's.
namespace UserPresets
{
    // Where "Save Preset..." saves unless told otherwise.
    juce::File defaultFolder();

    // The listings of this product in a folder, sorted by name; other files are left out.
    juce::Array<juce::File> listingsIn (const juce::File& folder);

    // The name the preset bar shows for a listing.
    juce::String shownName (const juce::File& listing);

    // Applies a listing whole, or nothing of it; returns what the user should be told
    // (why nothing was applied, or what was skipped), empty when all went well.
    juce::String load (BaseProcessor& processor, const juce::File& listing);

    // A factory program, applied at once as the user's edit.
    void chooseProgram (BaseProcessor& processor, int index);

    // One short message box over the editor; nothing for an empty message.
    void tell (juce::Component& editor, const juce::String& message);
} // namespace UserPresets
} // namespace Quill
