#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Quill::Render
{
// A stream of `head` followed by `length` bytes of `source` from `start`: what a decoder
// reads in place of an audio file, a header the renderer made and then the file's audio.
class SplicedStream : public juce::InputStream
{
public:
    SplicedStream (juce::MemoryBlock head, std::unique_ptr<juce::InputStream> source, juce::int64 start,
                   juce::int64 length);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int bytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    juce::MemoryBlock head;
    std::unique_ptr<juce::InputStream> source;
    juce::int64 start, length, position = 0;
};
} // namespace Quill::Render
