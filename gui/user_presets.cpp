/*
 * Finds preset listings in a folder and applies a listing or a factory program to a processor.
 * Both take the same path: a snapshot is built first and handed to applyAsUserEdit. load reports
 * its outcome as text that tell can display, where an empty text means there is nothing to say.
 */
#include "user_presets.h"

#include "base_processor.h"
#include "parameter_snapshot.h"
#include "preset_listing_file.h"
#include "preset_listing_reader.h"
#include "product_info.h"

namespace Quill::UserPresets
{
juce::File defaultFolder()
{
    return PresetListingFile::defaultFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                           juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                           ProductInfo::name())
        .getParentDirectory();
}

namespace
{
    // Only the first line is read: the folder also holds files of other kinds.
    bool isListing (const juce::File& file)
    {
        // Checked before opening, so an oversized file that matches the pattern is never read.
        if (file.getSize() > PresetListing::maxBytes)
            return false;
        juce::FileInputStream in (file);
        // trim forgives spaces around the heading; the words themselves must match exactly, case
        // included.
        return in.openedOk() && in.readNextLine().trim() == "Preset for " + ProductInfo::name();
    }
} // namespace

juce::Array<juce::File> listingsIn (const juce::File& folder)
{
    juce::Array<juce::File> listings;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, PresetListingFile::filePattern()))
        if (isListing (file))
            listings.add (file);
    // Natural order compares runs of digits as numbers, so "Lead 2" comes before "Lead 10".
    std::sort (listings.begin(), listings.end(),
               [] (const juce::File& a, const juce::File& b)
               { return shownName (a).compareNatural (shownName (b)) < 0; });
    return listings;
}

juce::String shownName (const juce::File& listing)
{
    return listing.getFileNameWithoutExtension();
}

juce::String load (BaseProcessor& processor, const juce::File& listing)
{
    // The whole listing is read before anything is applied, so an unusable one leaves by the
    // return below without an edit.
    const auto reading = PresetListing::read (listing, processor);
    if (! reading.usable())
        return "\"" + listing.getFileName() + "\" was not loaded: " + reading.failure + ".";
    applyAsUserEdit (processor, listingSnapshot (processor, reading));
    return PresetListing::skippedSummary (reading);
}

void chooseProgram (BaseProcessor& processor, int index)
{
    // With no programs the upper limit below would be -1, under the lower limit of 0.
    if (processor.getNumPrograms() == 0)
        return;
    // The guards are against a host's automatic program change, never the user's choice.
    processor.clearProgramGuards();
    // An index out of range is clamped: with 8 programs, 12 selects program 7.
    processor.currentProgram = juce::jlimit (0, processor.getNumPrograms() - 1, index);
    applyAsUserEdit (processor, programSnapshot (processor, processor.currentProgram));
}

void tell (juce::Component& editor, const juce::String& message)
{
    if (message.isNotEmpty())
        juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, ProductInfo::name(), message,
                                                     &editor);
}
} // namespace Quill::UserPresets
