#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Quill::Render
{
// 64-bit floating-point audio, `samples` of them from `start` of `source`, seen as 32-bit
// floats in the same byte order: what the decoders, which read at most 32-bit floats,
// get of a 64-bit file. The stream's positions count the narrowed bytes from 0.
class NarrowedStream : public juce::InputStream
{
public:
    NarrowedStream (std::unique_ptr<juce::InputStream> source, juce::int64 start, juce::int64 samples,
                    bool littleEndian);

    juce::int64 getTotalLength() override { return samples * 4; }
    bool isExhausted() override { return position >= getTotalLength(); }
    int read (void* destination, int bytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    float narrowed (juce::int64 sample); // 0 where the source cannot be read

    std::unique_ptr<juce::InputStream> source;
    juce::int64 start, samples, position = 0;
    bool littleEndian;
};
} // namespace Quill::Render
