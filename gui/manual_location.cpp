/*
 * Builds an ordered list of places for a product's PDF, picks the first that exists and can form a
 * web address to fall back on. The array order is the search order. An empty File stands both for
 * no package folder and for nothing found, so callers compare with juce::File().
 */
#include "manual_location.h"

#include "web_addresses.h"

namespace Quill::ManualLocation
{
namespace
{
    // Set by the build where a package installs the manual (on Debian, under
    // /usr/share/doc: the applications folder maps to /usr itself there).
    juce::File packageFolder()
    {
#ifdef QUILL_PACKAGE_MANUAL_FOLDER
        return juce::File (QUILL_PACKAGE_MANUAL_FOLDER);
#else
        return {};
#endif
    }
} // namespace

juce::Array<juce::File> candidates (const juce::String& productName, const juce::File& packageFolder,
                                    const juce::File& applicationsFolder)
{
    const auto fileName = productName + ".pdf";
    juce::Array<juce::File> files;
    if (packageFolder != juce::File())
        files.add (packageFolder.getChildFile (fileName));
    files.add (applicationsFolder.getChildFile ("Quillfen Audio").getChildFile ("Manuals").getChildFile (fileName));
    return files;
}

juce::Array<juce::File> localCandidates (const juce::String& productName)
{
    return candidates (productName, packageFolder(),
                       juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory));
}

juce::File firstExisting (const juce::Array<juce::File>& files)
{
    // existsAsFile() passes over a folder that happens to bear the PDF's name.
    for (const auto& file : files)
        if (file.existsAsFile())
            return file;
    return {};
}

juce::URL webAddress (const juce::String& productName)
{
    // Joined as plain text, so manualFolder() must supply its own ending separator.
    return juce::URL (WebAddresses::manualFolder() + "QuillfenAudio_" + productName + "_Manual.pdf");
}
} // namespace Quill::ManualLocation
