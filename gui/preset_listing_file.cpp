/*
 * Builds the names and filter for saving a listing, looking at the disk to find one not yet taken.
 */
#include "preset_listing_file.h"

namespace Quill::PresetListingFile
{
juce::String filePattern()
{
    return juce::String ("*") + extension;
}

juce::File defaultFile (const juce::File& documents, const juce::File& home, const juce::String& productName)
{
    const auto folder = documents.isDirectory() ? documents : home;
    const auto name = productName + " Preset";
    auto file = folder.getChildFile (name + extension);
    // Counting starts at 2 because the unnumbered name is the first; with that one taken, " 2" is
    // tried next.
    for (int n = 2; file.exists(); ++n)
        file = folder.getChildFile (name + " " + juce::String (n) + extension);
    return file;
}

juce::File withExtension (const juce::File& chosen)
{
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension (extension) : chosen;
}
} // namespace Quill::PresetListingFile
