#include "state_chunk.h"

namespace Quill
{
namespace
{
    constexpr int maxStateNesting = 32; // our states nest two deep
}

int xmlNestingDepth (const char* text, size_t length, int limit)
{
    int depth = 0, deepest = 0;
    for (size_t i = 0; i + 1 < length && deepest <= limit; ++i)
    {
        if (text[i] == '<')
        {
            const char next = text[i + 1];
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                deepest = std::max (deepest, ++depth);
        }
        else if (text[i] == '/' && text[i + 1] == '>')
        {
            --depth;
        }
    }
    return deepest;
}

std::unique_ptr<juce::XmlElement> readXmlChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const int textLength = std::min (sizeInBytes - 8, length);
    if (xmlNestingDepth (text, (size_t) textLength, maxStateNesting) > maxStateNesting)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, textLength));
}
} // namespace Quill
