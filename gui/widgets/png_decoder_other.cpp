#include "png_decoder.h"

// Only Linux gets the fast decoder: elsewhere JUCE's own loader decodes every picture, into
// the platform's native image type.

namespace Quill
{
juce::Image decodePng (const void*, std::size_t)
{
    return {};
}
} // namespace Quill
