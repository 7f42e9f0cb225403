#pragma once

#include <juce_core/juce_core.h>

namespace Quill
{
// Reads the framework's XML chunk (magic, length, XML text, zero byte) as
// juce::AudioProcessor::getXmlFromBinary does, but refuses text that is not valid UTF-8,
// which JUCE's parser can read past the end of, and XML nested deeper than any state of
// ours, which would otherwise exhaust the stack of JUCE's recursive parser.
std::unique_ptr<juce::XmlElement> readXmlChunk (const void* data, int sizeInBytes);

// Deepest element nesting of an XML text, counted conservatively (markup inside
// comments or character data counts too), stopping once it exceeds `limit`.
int xmlNestingDepth (const char* text, size_t length, int limit);
} // namespace Quill
