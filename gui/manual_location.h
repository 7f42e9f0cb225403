#pragma once

#include <juce_core/juce_core.h>

// Where the menu finds the product's manual: an installed PDF if there is one, else the
// copy on the maker's web site.
namespace Quill::ManualLocation
{
// The places an installed manual may be, in the order to look: the folder the system's
// package installs it into (none when packageFolder is File()), then the maker's
// folder in the applications folder.
juce::Array<juce::File> candidates (const juce::String& productName, const juce::File& packageFolder,
                                    const juce::File& applicationsFolder);

// The same, with the package's folder this build installs into and the system's
// applications folder.
juce::Array<juce::File> localCandidates (const juce::String& productName);

// The first of files that exists as a file, or File() when none does.
juce::File firstExisting (const juce::Array<juce::File>& files);

juce::URL webAddress (const juce::String& productName);
} // namespace Quill::ManualLocation
