#pragma once

#include <juce_core/juce_core.h>

// Where "Save Preset..." offers to write its listing, and under what name.
namespace Quill::PresetListingFile
{
// The dialog lists "*.h" files; listings take that extension, so that it shows them.
inline constexpr const char* extension = ".h";

// The dialog's filter: the listing files.
juce::String filePattern();

// A new file "<product> Preset.h" in the documents folder, or in the home folder when
// there is no documents folder (the dialog would otherwise take the missing folder's
// name for the file's). Numbered ("Corvane Preset 2.h"...) so that it replaces no
// earlier listing.
juce::File defaultFile (const juce::File& documents, const juce::File& home, const juce::String& productName);

// The chosen file, with the listing extension when the name has none.
juce::File withExtension (const juce::File& chosen);
} // namespace Quill::PresetListingFile
