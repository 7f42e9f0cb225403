#pragma once

#include <juce_core/juce_core.h>

namespace Quill
{
class BaseEditor;
class BaseProcessor;

// Texts the menu shows or writes, built as strings so that they can be checked
// without a window or a dialog.
namespace EditorTexts
{
    // The "Plugin/DAW Info..." box.
    juce::String information (BaseProcessor& processor);

    // The "Save Preset..." listing, lines separated by "\n".
    juce::String presetListing (BaseEditor& editor);

    // Writes a listing as UTF-8 without byte-order mark, every line ending in CR LF,
    // replacing the file whole (see FileReplacement); the result says why it failed.
    juce::Result writePresetListing (const juce::File& file, const juce::String& listing);
} // namespace EditorTexts
} // namespace Quill
