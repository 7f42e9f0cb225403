#pragma once

#include "product_description.h"

#include <juce_core/juce_core.h>

// The product's name, version and build, for every front end: the editor and the
// command-line renderer, which needs no editor framework to name itself.
namespace Quill::ProductInfo
{
inline juce::String name()
{
    return productDescription().name;
}
inline juce::String version()
{
    return productDescription().version;
}
inline juce::String build()
{
    return juce::String (productDescription().buildNumber);
}
inline juce::String versionLine()
{
    return "VERSION " + version() + " BUILD " + build();
}
} // namespace Quill::ProductInfo
