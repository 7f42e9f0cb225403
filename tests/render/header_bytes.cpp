/*
 * Assembles audio files in memory from the bottom up: numbers and text become blocks, `join`
 * strings them together, the chunk functions add an id, a size and padding, and `riff` and `form`
 * wrap the result as a file. A test can then damage a finished block by locating a field with
 * `find` and overwriting it with `put`. Those two and `write` report trouble as GoogleTest
 * failures, and a failed ASSERT leaves the helper, not the test that called it.
 */
#include "header_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace RenderTest::Raw
{
// le (0x1234, 2) gives the bytes 34 12. Bits beyond `size` bytes are dropped silently, and `size`
// must not exceed 8, the width of the value.
Bytes le (juce::uint64 value, int size)
{
    Bytes bytes ((size_t) size);
    for (int i = 0; i < size; ++i)
        bytes[(size_t) i] = (char) ((value >> (8 * i)) & 0xff);
    return bytes;
}

// The same loop filled from the end: be (0x1234, 2) gives 12 34.
Bytes be (juce::uint64 value, int size)
{
    Bytes bytes ((size_t) size);
    for (int i = 0; i < size; ++i)
        bytes[(size_t) (size - 1 - i)] = (char) ((value >> (8 * i)) & 0xff);
    return bytes;
}

// Stops at the first zero byte, so binary data with zeros in it needs the Bytes constructor with
// an explicit length.
Bytes text (const char* characters)
{
    return Bytes (characters, std::strlen (characters));
}

Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.append (part.getData(), part.getSize());
    return all;
}

// The size field leaves out the pad byte: a 3-byte body is stored with size 3 but takes 4 bytes,
// which keeps the next chunk on an even offset.
Bytes chunk (const char* id, const Bytes& body)
{
    return join ({ text (id), le (body.getSize(), 4), body, Bytes (body.getSize() & 1, true) });
}

Bytes iffChunk (const char* id, const Bytes& body)
{
    return join ({ text (id), be (body.getSize(), 4), body, Bytes (body.getSize() & 1, true) });
}

// For 16-bit stereo at 48000 Hz a frame is 2 * 16 / 8 = 4 bytes and the byte rate 192000.
Bytes wavFmt (int code, int channels, int rate, int bits)
{
    const int frameBytes = channels * bits / 8;
    return join ({ le ((juce::uint64) code, 2), le ((juce::uint64) channels, 2), le ((juce::uint64) rate, 4),
                   le ((juce::uint64) (rate * frameBytes), 4), le ((juce::uint64) frameBytes, 2),
                   le ((juce::uint64) bits, 2) });
}

// The 4 added bytes are "WAVE"; the size excludes "RIFF" and the size field, so it is the file's
// length less 8.
Bytes riff (std::initializer_list<Bytes> chunks)
{
    const auto body = join (chunks);
    return join ({ text ("RIFF"), le (body.getSize() + 4, 4), text ("WAVE"), body });
}

Bytes form (const char* type, std::initializer_list<Bytes> chunks)
{
    const auto body = join (chunks);
    return join ({ text ("FORM"), be (body.getSize() + 4, 4), text (type), body });
}

Bytes comm (int channels, juce::uint32 frames, int bits, int rate, const char* coding)
{
    // A whole number of hertz as an 80-bit float: exponent, then the mantissa from its top bit.
    const int exponent = 16383 + (int) std::floor (std::log2 (rate));
    // 48000 has its top bit at position 15: the exponent is 16398, and a shift by 48 brings that
    // bit to 63, where this format stores the leading one explicitly.
    const auto mantissa = (juce::uint64) rate << (63 - (exponent - 16383));
    auto body = join ({ be ((juce::uint64) channels, 2), be (frames, 4), be ((juce::uint64) bits, 2),
                        be ((juce::uint64) exponent, 2), be (mantissa, 8) });
    // The two zero bytes are an empty compression name, a length of 0 and its pad.
    if (coding != nullptr)
        body = join ({ body, text (coding), Bytes (2, true) });
    return body;
}

Bytes samples16 (int frames, int channels, bool bigEndian)
{
    // Sized once: appending sample by sample reallocates the block for every sample, which
    // takes a minute under AddressSanitizer for a second of audio.
    Bytes all ((size_t) frames * (size_t) channels * 2);
    size_t at = 0;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c, at += 2)
        {
            // Through uint16 a negative sample keeps its two's complement bits: -10000 becomes
            // 0xd8f0.
            const auto value = (juce::uint64) (juce::uint16) (juce::int16) std::lround (sample16 (i, c) * 32768.0f);
            all.copyFrom ((bigEndian ? be (value, 2) : le (value, 2)).getData(), (int) at, 2);
        }
    return all;
}

// Values run from -10000 to 9999 over 32768, which a float holds exactly, so tests can compare
// with ==.
float sample16 (int frame, int channel)
{
    return (float) ((frame * 37 + channel * 1000) % 20000 - 10000) / 32768.0f;
}

// Overwrites in place and leaves the length alone; a range past the end fails before anything is
// copied.
void put (Bytes& bytes, size_t at, const Bytes& with)
{
    ASSERT_LE (at + with.getSize(), bytes.getSize());
    bytes.copyFrom (with.getData(), (int) at, with.getSize());
}

// Matches at any offset, not just where a chunk starts. If `id` is missing, the test fails and the
// block's size is returned.
size_t find (const Bytes& bytes, const char* id)
{
    const auto* start = static_cast<const char*> (bytes.getData());
    const auto* end = start + bytes.getSize();
    const auto* found = std::search (start, end, id, id + std::strlen (id));
    EXPECT_NE (found, end) << id;
    return (size_t) (found - start);
}

void write (const juce::File& file, const Bytes& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}
} // namespace RenderTest::Raw
