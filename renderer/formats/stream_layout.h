#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <stdexcept>

namespace Quill::Render
{
// What the renderer takes in IN and SC: the compressor's channel counts, and the sample
// rates that audio files use, from telephone audio to sixteen times 48 kHz.
inline constexpr int maxFileChannels = 2;
inline constexpr double lowestSampleRate = 8000.0;
inline constexpr double highestSampleRate = 768000.0;

// What an audio file's header says, read from its bytes by the renderer itself, and what
// the file's size allows. The decoders never see the file's own header: they get a plain
// one made from this (plainHeader), followed by the file's audio bytes.
struct StreamLayout
{
    enum class Container
    {
        wav,
        aiff,
        flac
    };

    Container container = Container::wav;
    int channels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    bool littleEndian = true;     // byte order of the samples (WAV and AIFF)
    juce::int64 channelMask = -1; // a WAVE_FORMAT_EXTENSIBLE file's speakers, else -1

    juce::int64 audioStart = 0; // the first byte of the audio

    // The frames of audio the header gives (WAV and AIFF; 0 for FLAC, counted instead).
    juce::int64 headerFrames = 0;

    // The largest number of frames any field of the header claims (0 when none does), and
    // that field, for messages ("the data chunk").
    juce::int64 declaredFrames = 0;
    juce::String declaredBy;

    // The frames the bytes from audioStart to the end of the file can hold: exact for
    // WAV and AIFF, an upper bound for FLAC.
    juce::int64 framesHeld = 0;
    bool heldIsExact = true;

    // Set when the audio chunk's size was left as a stream's writer leaves it (0 or a
    // placeholder such as 0xFFFFFFFF) and the audio is read to the end of the file: the
    // note says so.
    juce::String streamedNote;

    std::array<juce::uint8, 10> aiffRate {};       // COMM's 80-bit sample rate, as found
    std::array<juce::uint8, 34> flacStreamInfo {}; // the STREAMINFO block's body, as found

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }

    // Notes the frame count a field of the header gives (negative: no such field).
    void claim (juce::int64 frames, const juce::String& field)
    {
        if (frames > declaredFrames)
        {
            declaredFrames = frames;
            declaredBy = field;
        }
    }
};

// A header that cannot be read, or that contradicts itself or the file's size. The text
// names the problem ("the fmt chunk runs past the end of the file").
struct HeaderProblem : std::runtime_error
{
    explicit HeaderProblem (const juce::String& problem)
        : std::runtime_error (problem.toStdString())
    {
    }
};

// Reads the header of a WAV (or RF64), AIFF (or AIFC) or FLAC file. Reads only small
// fixed fields and never allocates by what the file says. Throws HeaderProblem, also
// for any other kind of file.
StreamLayout readStreamLayout (juce::InputStream& stream);

// The header a decoder gets in place of the file's: WAV and AIFF with `frames` frames
// and no other chunk; FLAC with STREAMINFO alone and its total cleared, so that the
// decoder counts the frames the stream really holds.
juce::MemoryBlock plainHeader (const StreamLayout& layout, juce::int64 frames);

// What describes a WAV's audio and its place in time (bext, iXML, LIST, cue points,
// smpl, inst, acid), for JUCE's reader to turn into metadata: a small WAV of the file's
// fmt, those chunks that lie wholly in the file and are no larger than a sane limit, and
// an empty data chunk. Reads chunk headers only where they fit the file.
juce::MemoryBlock wavDescriptionChunks (juce::InputStream& stream, const StreamLayout& layout);

// The most frames `bytes` of FLAC audio can decode to: a frame takes at least 9 bytes (a
// 6-byte header, a 1-byte subframe and a 2-byte CRC) and holds at most 65536 frames.
juce::int64 mostFlacFramesIn (juce::int64 bytes);

// Each container's own part, in its own file.
StreamLayout readWavLayout (juce::InputStream& stream);
StreamLayout readAiffLayout (juce::InputStream& stream);
StreamLayout readFlacLayout (juce::InputStream& stream);
juce::MemoryBlock plainWavHeader (const StreamLayout& layout, juce::int64 frames);
juce::MemoryBlock plainAiffHeader (const StreamLayout& layout, juce::int64 frames);
juce::MemoryBlock plainFlacHeader (const StreamLayout& layout);

// Shared by the containers' readers.

// A chunk's four-character name as the number readInt() reads from it.
constexpr juce::uint32 fourCC (const char (&name)[5])
{
    return (juce::uint32) (juce::uint8) name[0] | (juce::uint32) (juce::uint8) name[1] << 8
        | (juce::uint32) (juce::uint8) name[2] << 16 | (juce::uint32) (juce::uint8) name[3] << 24;
}

juce::String chunkName (juce::uint32 id);            // "'fmt '", or its hex value if not printable
juce::String runsPastEnd (const juce::String& what); // "... runs past the end of the file"
juce::String unknownFormat();                        // not WAV, AIFF or FLAC

// Writers that cannot seek back into their output (a pipe) leave the audio chunk's size
// as 0 or as a placeholder near 2 or 4 GiB. True when `size` is one of those and the file
// ends before it: the audio then runs to the end of the file.
bool isStreamedSize (juce::uint32 size, juce::int64 body, juce::int64 fileSize);

// The note for a layout whose audio runs to the end of the file.
juce::String streamedSizeNote (const juce::String& chunk, juce::uint32 size);

// Throws unless the channel count and the sample rate are ones the renderer takes.
void checkChannelsAndRate (const StreamLayout& layout);
} // namespace Quill::Render
