#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Quill::Render
{
// The containers whose writers put sizes in the header before the audio.
enum class SizedContainer
{
    wav,
    aiff,
    aifc
};

// The header a WAV or AIFF writer wrote before any audio (with sizes of 0), rewritten for
// `audioBytes` bytes of audio to follow: the data sizes, the frame counts, RF64 with a
// ds64 chunk where a WAV passes what 32-bit sizes hold, the extensible fmt and a fact
// chunk for floating point, AIFC's version and compression for `aifc`. The AIFF pad
// byte after odd audio is outside SSND's size. The writer's other chunks are kept. A
// `channelMask` of 0 or more writes the extensible fmt with it (an extensible input's
// speakers). An unexpected header is given back as it was.
juce::MemoryBlock finalHeader (SizedContainer container, const juce::MemoryBlock& written, juce::int64 audioBytes,
                               juce::int64 channelMask = -1);

// Stands between a WAV or AIFF writer and OUT so that the header carries its true sizes
// from the first byte on: the writers write sizes of 0 first and seek back at the end,
// which a pipe or FIFO cannot do. What the writer writes until declare() is held back;
// declare() sends the final header; the writer's rewrite of its header at the end is
// dropped, so a file and a pipe get the same bytes.
class SizedHeaderStream : public juce::OutputStream
{
public:
    SizedHeaderStream (std::unique_ptr<juce::OutputStream> target, SizedContainer container,
                       juce::int64 channelMask = -1);

    // Sends the header, rewritten for `audioBytes` bytes of audio. Call once the writer
    // has been made, before the first sample.
    bool declare (juce::int64 audioBytes);

    void flush() override { target->flush(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

private:
    std::unique_ptr<juce::OutputStream> target;
    SizedContainer container;
    juce::int64 channelMask;
    juce::MemoryBlock header;
    bool declared = false;
    juce::int64 position = 0, end = 0; // as the writer sees the stream
};
} // namespace Quill::Render
