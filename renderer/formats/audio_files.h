#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Quill::Render
{
// An opened IN or SC: its reader, and a note when the file is cut short.
struct InputFile
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::String note;                 // "" or "cut short: the data chunk declares 1:00.0, the file holds 0:42.3"
    juce::StringPairArray description; // a WAV's bext, iXML, LIST/INFO, cue points..., as JUCE names them
    juce::int64 channelMask = -1;      // a WAVE_FORMAT_EXTENSIBLE input's speakers, else -1
};

// Opens IN or SC (WAV, AIFF or FLAC) for reading, after judging its header. The reader
// reports the frames the file really holds, and never more than its bytes can hold.
// `role` names the file in messages ("IN", "SC"). Throws BadInput for a missing or
// unreadable file, an unknown format, channels, sample rate or sample coding the
// renderer does not take, or a header that contradicts itself or the file's size.
InputFile openAudioFile (const juce::File& file, const juce::String& role);

struct OutputFormat
{
    juce::AudioFormat* format = nullptr;
    int bitsPerSample = 0;
    bool aifc = false;                 // OUT named .aifc: AIFF written as AIFC
    bool floatAifc = false;            // and IN is float: AIFC with fl32 or fl64 samples
    bool doubleWav = false;            // IN has 64-bit floats and OUT is WAV, which keeps them
    bool discard = false;              // OUT is the null device: nothing is encoded, at any rate
    juce::StringPairArray description; // what OUT keeps of IN's description (WAV to WAV)
    juce::int64 channelMask = -1;
};

// The input's format and bit depth (and a WAV's description and speakers), unless OUT's extension names another format; then the
// bit depth nearest the input's that the format can write. Throws BadInput, before any
// audio is rendered, for a format the renderer cannot read back (Ogg Vorbis, lossy) or
// one whose writer cannot take IN's rate, naming a format that can.
OutputFormat chooseOutputFormat (juce::AudioFormatManager& formats, const juce::File& output, const InputFile& input);

// An output file. A regular file (or a new one) is written under a temporary name in its
// folder and moved onto the target only by commit(): an interrupted or failed run leaves
// the target as it was. A symbolic link is followed and its target written, so the link
// stays. A device or FIFO (/dev/null) is written in place as the render goes.
class PendingFile
{
public:
    // Throws RenderFailure when the folder or the device cannot be written, BadInput for a
    // loop of symbolic links. With `standardOutput`, writes there and ignores `target`.
    PendingFile (const juce::File& target, const juce::String& role, bool standardOutput = false);

    // The stream to write; null once handed over with releaseStream().
    juce::OutputStream* stream() const { return output.get(); }
    std::unique_ptr<juce::OutputStream> releaseStream() { return std::move (output); }

    // Replaces the target. Throws RenderFailure.
    void commit();

    juce::File target() const { return destination; }

private:
    juce::File destination;
    std::unique_ptr<juce::TemporaryFile> temporary; // null when written in place
    std::unique_ptr<juce::OutputStream> output;
    juce::String role;
};

// A writer onto the pending file's stream, for `frames` frames: WAV and AIFF headers carry
// their true sizes from the start, for a pipe as for a file. Throws BadInput.
std::unique_ptr<juce::AudioFormatWriter> createWriter (const OutputFormat& format, PendingFile& file, double sampleRate,
                                                       int channels, juce::int64 frames);

// Format names for messages: "WAV, AIFF, FLAC, ...".
juce::String formatNames (juce::AudioFormatManager& formats);
} // namespace Quill::Render
