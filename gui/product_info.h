#pragma once

#include <juce_core/juce_core.h>

// The product's name, version and build as the editor shows them.
namespace Quill::ProductInfo
{
inline juce::String name() { return JucePlugin_Name; }
inline juce::String version() { return JucePlugin_VersionString; }
inline juce::String build() { return juce::String (CORVANE_BUILD_NUMBER); }
inline juce::String versionLine() { return "VERSION " + version() + " BUILD " + build(); }
} // namespace Quill::ProductInfo
