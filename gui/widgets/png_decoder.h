#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace Quill
{
// Decodes the kind of PNG our artwork generator writes (8-bit RGB or RGBA, not interlaced,
// no palette or transparency chunk) into exactly the image JUCE's own loader makes of it.
// Inflating goes through libdeflate: zlib copies the long runs of transparent pixels of the
// filmstrips byte by byte and takes tens of times longer. Any other file, or a damaged
// one, gives an invalid image: the caller then lets JUCE decode it. Built on Linux only;
// elsewhere every picture goes to JUCE's loader.
juce::Image decodePng (const void* data, std::size_t size);
} // namespace Quill
