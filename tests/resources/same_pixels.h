/*
 * Compares two images exactly, for tests that need bitwise equality.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>

// Same format, size and bytes in every pixel.
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getFormat() != b.getFormat() || a.getBounds() != b.getBounds())
        return false;
    // Equal formats let one pixelStride serve both; comparing line by line leaves out padding
    // between rows.
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}
