#include "state_chunk.h"

#include <cstring>
#include <string_view>

namespace Quill
{
namespace
{
    constexpr int maxStateNesting = 32; // our states nest two deep

    // JUCE's XML parser steps over a multi-byte sequence by its lead byte alone, so a
    // sequence cut short by the end of the text makes it read past the text's end.
    bool isValidUtf8 (const char* text, size_t length)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (text);
        for (size_t i = 0; i < length;)
        {
            const unsigned lead = bytes[i];
            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t extra = 0;
            unsigned low = 0x80, high = 0xbf; // the range of the second byte
            if (lead >= 0xc2 && lead <= 0xdf)
            {
                extra = 1;
            }
            else if (lead >= 0xe0 && lead <= 0xef)
            {
                extra = 2;
                low = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
                high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
            }
            else if (lead >= 0xf0 && lead <= 0xf4)
            {
                extra = 3;
                low = lead == 0xf0 ? 0x90 : 0x80;  // no overlong forms
                high = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
            }
            else
            {
                return false; // a stray continuation byte, an overlong lead byte or not UTF-8 at all
            }

            if (length - i <= extra || bytes[i + 1] < low || bytes[i + 1] > high)
                return false;
            for (size_t k = 2; k <= extra; ++k)
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;
            i += extra + 1;
        }
        return true;
    }
} // namespace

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
    if (! isValidUtf8 (text, (size_t) textLength))
        return {};
    if (xmlNestingDepth (text, (size_t) textLength, maxStateNesting) > maxStateNesting)
        return {};
    // JUCE's parser loops for ever on a processing instruction between two pieces of text
    // ("<OK>a<?x?>b</OK>"). Ours have none but the header.
    if (std::string_view (text, (size_t) textLength).find ("<?", 1) != std::string_view::npos)
        return {};

    // JUCE's parser steps one character past the end of the text after a numeric character
    // reference cut short there, and reads on from that point: the text it gets is followed
    // by zeros, which it takes for the end.
    constexpr int zeros = 8;
    juce::HeapBlock<char> padded ((size_t) textLength + zeros, true);
    std::memcpy (padded, text, (size_t) textLength);
    return juce::parseXML (juce::String::fromUTF8 (padded, textLength + zeros));
}
} // namespace Quill
