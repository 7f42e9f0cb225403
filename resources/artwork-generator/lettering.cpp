/*
 * Turns a style's weight and editor-pixel height into a font at the wanted scale; tracking is not
 * part of the font.
 */
#include "lettering.h"

#include "fonts.h"

namespace Artwork::Lettering
{
juce::Font Style::font (float scale) const
{
    const float h = height * scale;
    switch (weight)
    {
        case Weight::regular: return Fonts::regular (h);
        case Weight::semibold: return Fonts::semibold (h);
        case Weight::bold: return Fonts::bold (h);
    }
    return Fonts::regular (h);
}
} // namespace Artwork::Lettering
