#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// Audio files built field by field, for headers that JUCE's writers never make.
namespace RenderTest::Raw
{
using Bytes = juce::MemoryBlock;

Bytes le (juce::uint64 value, int size); // little-endian
Bytes be (juce::uint64 value, int size); // big-endian
Bytes text (const char* characters);     // without the terminating zero
Bytes join (std::initializer_list<Bytes> parts);

// A RIFF chunk (little-endian size) or an IFF chunk (big-endian), with its pad byte.
Bytes chunk (const char* id, const Bytes& body);
Bytes iffChunk (const char* id, const Bytes& body);

Bytes wavFmt (int code, int channels, int rate, int bits);          // the fmt chunk's 16-byte body
Bytes riff (std::initializer_list<Bytes> chunks);                   // "RIFF", size, "WAVE", chunks
Bytes form (const char* type, std::initializer_list<Bytes> chunks); // "FORM", size, type, chunks

// COMM's body: channels, frames, bits, the rate as an 80-bit float; AIFC adds a coding.
Bytes comm (int channels, juce::uint32 frames, int bits, int rate, const char* coding = nullptr);

// Frames of 16-bit samples that differ from frame to frame and from channel to channel.
Bytes samples16 (int frames, int channels, bool bigEndian);
float sample16 (int frame, int channel); // the value of one of them, as read back

void put (Bytes& bytes, size_t at, const Bytes& with);
size_t find (const Bytes& bytes, const char* id); // where `id` first appears
void write (const juce::File& file, const Bytes& bytes);
} // namespace RenderTest::Raw
