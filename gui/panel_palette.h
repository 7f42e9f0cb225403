#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours shared by the artwork generator and the parts of the editor drawn at run
// time, so that the preset bar in the footer matches the name plate on the panel.
namespace Quill::PanelPalette
{
inline const juce::Colour ink { 0xffece6d6 };      // legends on the lit panel
inline const juce::Colour plateTop { 0xff1d1f22 }; // the black name plate, lit from above
inline const juce::Colour plateBottom { 0xff090a0b };
inline const juce::Colour rimTop { 0xffd9d9d9 }; // its polished rim
inline const juce::Colour rimBottom { 0xff5c5c5c };
inline const juce::Colour footerInk { 0xffa9a497 }; // the maker's banner on the black footer
inline const juce::Colour accent { 0xff5fb37f };    // the banner's quill
} // namespace Quill::PanelPalette
