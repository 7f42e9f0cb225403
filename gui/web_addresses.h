#pragma once

#include "product_description.h"

#include <juce_core/juce_core.h>

// The maker's web pages the editor opens: the site the product names, and pages on it.
namespace Quill::WebAddresses
{
inline juce::String makerSite()
{
    return productDescription().makerSite;
}
inline juce::String accountPage()
{
    return makerSite() + "/account/downloads";
}
inline juce::String manualFolder()
{
    return makerSite() + "/manuals/";
}
} // namespace Quill::WebAddresses
