#pragma once

#include <juce_core/juce_core.h>

// The maker's web pages the editor opens. The site itself is the company website the
// plug-in is built with (one setting in the build); the pages hang off it.
namespace Quill::WebAddresses
{
inline juce::String makerSite() { return JucePlugin_ManufacturerWebsite; }
inline juce::String accountPage() { return makerSite() + "/account/downloads"; }
inline juce::String manualFolder() { return makerSite() + "/manuals/"; }
} // namespace Quill::WebAddresses
