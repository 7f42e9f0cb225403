/*
 * Opens audio inputs by their content and prepares the output that a render writes to.
 * openAudioFile parses the header into a layout, judges its length and hands the decoder a rebuilt
 * header with the audio bytes behind it. The opened input then steers chooseOutputFormat, whose
 * result createWriter turns into a writer on the stream of a PendingFile. That writer owns the
 * stream, so it has to be destroyed before commit puts the temporary file in the target's place.
 * Bad names and formats throw BadInput, failed writes RenderFailure.
 */
#include "audio_files.h"

#include "double_float_reader.h"
#include "file_identity.h"
#include "file_mode.h"
#include "float_file_writer.h"
#include "float_headers.h"
#include "length_check.h"
#include "output_header.h"
#include "render_error.h"
#include "special_file_stream.h"
#include "spliced_stream.h"
#include "stream_layout.h"

#include <optional>

namespace Quill::Render
{
namespace
{
    // The message reads role, problem, path, as in "OUT: is a folder, not a file: /a/b". As this
    // never returns, callers such as openAudioFile's catch block need no value after it.
    [[noreturn]] void fail (const juce::String& role, const juce::String& problem, const juce::File& file)
    {
        throw BadInput ((role + ": " + problem + ": " + file.getFullPathName()).toStdString());
    }

    void checkReadable (const juce::File& file, const juce::String& role)
    {
        if (! file.exists())
            fail (role, "no such file", file);
        if (file.isDirectory())
            fail (role, "is a folder, not a file", file);
        // Opening the file once as a trial catches what the access check alone does not show.
        if (! file.hasReadAccess() || file.createInputStream() == nullptr)
            fail (role, "cannot read", file);
    }

    StreamLayout readLayout (const juce::File& file)
    {
        auto stream = file.createInputStream();
        if (stream == nullptr)
            throw HeaderProblem ("cannot read");
        // The buffer refers to the stream without owning it, so the stream is declared first and
        // outlives it.
        juce::BufferedInputStream buffered (*stream, 1 << 14); // the walk reads a few bytes at a time
        return readStreamLayout (buffered);
    }

    std::unique_ptr<juce::AudioFormat> decoderFor (StreamLayout::Container container)
    {
        switch (container)
        {
            case StreamLayout::Container::wav: return std::make_unique<juce::WavAudioFormat>();
            case StreamLayout::Container::aiff: return std::make_unique<juce::AiffAudioFormat>();
            case StreamLayout::Container::flac: return std::make_unique<juce::FlacAudioFormat>();
        }
        // Reached by no listed container. openDecoder uses the result without a null check, so a
        // new container needs its own case here.
        return nullptr;
    }

    bool isDoubleFloat (const StreamLayout& layout)
    {
        return layout.floatingPoint && layout.bitsPerSample == 64;
    }

    // A reader of `frames` frames (WAV, AIFF) or of every frame FLAC's decoder finds, that
    // sees the header the layout makes and, after it, the file's audio bytes only; the
    // renderer's own for 64-bit floats, which the decoders do not read.
    std::unique_ptr<juce::AudioFormatReader> openDecoder (const StreamLayout& layout, const juce::File& file,
                                                          juce::int64 frames)
    {
        auto source = file.createInputStream();
        if (source == nullptr)
            throw HeaderProblem ("cannot read");
        if (isDoubleFloat (layout))
            return std::make_unique<DoubleFloatReader> (std::move (source), layout, frames);
        const bool flac = layout.container == StreamLayout::Container::flac;
        // FLAC frames have no fixed size, so its decoder gets everything from the audio's start to
        // the end of the file. For the others the byte count is exact: 1000 frames of 24-bit
        // stereo are 6000 bytes, and chunks after them stay out of sight.
        const auto audioBytes = flac ? source->getTotalLength() - layout.audioStart : frames * layout.bytesPerFrame();
        auto* stream =
            new SplicedStream (plainHeader (layout, frames), std::move (source), layout.audioStart, audioBytes);

        // With true, JUCE deletes the stream even when no reader can be made, so the raw pointer
        // must not be deleted here as well.
        std::unique_ptr<juce::AudioFormatReader> reader (decoderFor (layout.container)->createReaderFor (stream, true));
        if (reader == nullptr)
            throw HeaderProblem ("the decoder cannot read it");
        return reader;
    }

    // JUCE's reader turns the description chunks into metadata; it sees only those, copied
    // out of the file within their bounds.
    juce::StringPairArray readDescription (const juce::File& file, const StreamLayout& layout)
    {
        // Descriptions are carried over from WAV alone; other containers give an empty set.
        if (layout.container != StreamLayout::Container::wav)
            return {};
        auto source = file.createInputStream();
        if (source == nullptr)
            return {};
        juce::BufferedInputStream buffered (*source, 1 << 14);
        const auto chunks = wavDescriptionChunks (buffered, layout);
        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (chunks, true), true));
        // Chunks that JUCE cannot read cost the description, not the render: the result is empty
        // and nothing is thrown.
        return reader != nullptr ? reader->metadataValues : juce::StringPairArray();
    }

    // The returned format still belongs to the manager, which has to outlive its use. Null means
    // that no format has this name.
    juce::AudioFormat* formatNamed (juce::AudioFormatManager& formats, const juce::String& name)
    {
        for (auto* format : formats)
            if (format->getFormatName() == name)
                return format;
        return nullptr;
    }

    // Picks the offered depth closest to the wanted one, and the deeper of two equally close: 20
    // from 16 and 24 gives 24, as both are 4 away. With nothing offered, the wanted depth comes
    // back unchanged.
    int nearestBitDepth (const juce::Array<int>& depths, int wanted)
    {
        int best = depths.isEmpty() ? wanted : depths.getFirst();
        for (int depth : depths)
        {
            const int distance = std::abs (depth - wanted);
            const int bestDistance = std::abs (best - wanted);
            if (distance < bestDistance || (distance == bestDistance && depth > best))
                best = depth;
        }
        return best;
    }

    // What the renderer cannot read back is not written: Ogg Vorbis, also lossy.
    bool writesReadably (const juce::AudioFormat& format)
    {
        return ! format.getFileExtensions().contains (".ogg");
    }

    // Tells which outputs createWriter wraps in a SizedHeaderStream. An empty result, as for FLAC,
    // means that the writer gets the plain stream.
    std::optional<SizedContainer> sizedContainer (const OutputFormat& format)
    {
        if (format.format->getFileExtensions().contains (".wav"))
            return SizedContainer::wav;
        if (format.format->getFileExtensions().contains (".aiff"))
            return format.aifc ? SizedContainer::aifc : SizedContainer::aiff;
        return std::nullopt;
    }

    // FLAC's compression level or Ogg's quality: the middle of the offered range.
    int middleQualityOption (juce::AudioFormat& format)
    {
        // Nine options give index 4; a format without options gives 0.
        return format.getQualityOptions().size() / 2;
    }

    // Asks the format itself by making a writer into memory, so no limits on rate, channels or
    // depth are repeated here. The quality option is the one createWriter will pass.
    bool canWrite (juce::AudioFormat& format, double rate, int channels, int bits)
    {
        // A writer owns its stream; one that cannot be made leaves it to its caller.
        auto probe = std::make_unique<juce::MemoryOutputStream>();
        const std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            probe.get(), rate, (unsigned int) channels, bits, {}, middleQualityOption (format)));
        if (writer == nullptr)
            return false;
        (void) probe.release();
        return true;
    }

    // Refuses at once what the writer would refuse after the inputs were read, and says
    // which format can hold IN's rate (FLAC stops at 655350 Hz).
    void checkWritable (juce::AudioFormatManager& formats, const OutputFormat& chosen, const juce::File& output,
                        const juce::AudioFormatReader& input)
    {
        const auto rate = input.sampleRate;
        const int channels = (int) input.numChannels;
        if (canWrite (*chosen.format, rate, channels, chosen.bitsPerSample))
            return;
        // Stays empty when no other format fits, and the message then ends after the rate.
        juce::String alternative;
        // The first fitting format in the manager's order is suggested. Each is tried at its own
        // depth nearest to the chosen one, since it may not offer that depth itself.
        for (auto* format : formats)
            if (format != chosen.format && writesReadably (*format)
                && canWrite (*format, rate, channels,
                             nearestBitDepth (format->getPossibleBitDepths(), chosen.bitsPerSample)))
            {
                alternative = "; " + format->getFormatName().upToLastOccurrenceOf (" file", false, true)
                    + " can (name OUT " + format->getFileExtensions()[0] + ")";
                break;
            }
        fail ("OUT",
              "the " + chosen.format->getFormatName().upToLastOccurrenceOf (" file", false, true)
                  + " writer cannot write " + juce::String (channels) + " channels of "
                  + juce::String (chosen.bitsPerSample) + "-bit audio at " + juce::String (rate) + " Hz" + alternative,
              output);
    }

    // What the null device gets: nothing is encoded or written.
    class DiscardingWriter : public juce::AudioFormatWriter
    {
    public:
        // The null stream is allowed because write never touches it.
        DiscardingWriter (double rate, int channels)
            : juce::AudioFormatWriter (nullptr, "null device", rate, (unsigned int) channels, 32)
        {
            usesFloatingPointData = true; // takes the samples as rendered
        }

        // True tells the caller that the block was taken, so a render to the null device runs
        // through to its end.
        bool write (const int**, int) override { return true; }
    };
} // namespace

juce::String formatNames (juce::AudioFormatManager& formats)
{
    juce::StringArray names;
    // JUCE's names end in " file", which is cut off: "WAV file" is listed as "WAV".
    for (auto* format : formats)
        if (writesReadably (*format))
            names.add (format->getFormatName().upToLastOccurrenceOf (" file", false, true));
    return names.joinIntoString (", ");
}

// By content, not by extension: a FLAC file named "take" or "take.wav" still reads. A
// header claiming far more than the file holds is refused before anything is decoded.
InputFile openAudioFile (const juce::File& file, const juce::String& role)
{
    // Done before the header is parsed, so a missing file or a folder gets its own message rather
    // than a complaint about its header.
    checkReadable (file, role);
    try
    {
        const auto layout = readLayout (file);
        auto note = judgeLength (layout, layout.framesHeld, layout.heldIsExact);
        // The smaller count wins: a header of 1000 frames over audio for 900 opens 900, so the
        // decoder is not promised samples that are not there.
        auto reader = openDecoder (layout, file, std::min (layout.headerFrames, layout.framesHeld));
        // When the layout could not count the frames exactly, the decoder's own count settles it,
        // and this second judgement replaces the first note.
        if (! layout.heldIsExact)
            note = judgeLength (layout, reader->lengthInSamples, true);
        // A placeholder size explains the length better than either judgement, so its note takes
        // precedence.
        if (layout.streamedNote.isNotEmpty())
            note = layout.streamedNote;
        return { std::move (reader), note, readDescription (file, layout), layout.channelMask };
    }
    catch (const HeaderProblem& problem)
    {
        // HeaderProblem says what is wrong but not where; the role and path are added here, and it
        // becomes BadInput.
        fail (role, juce::String::fromUTF8 (problem.what()), file);
    }
}

OutputFormat chooseOutputFormat (juce::AudioFormatManager& formats, const juce::File& output, const InputFile& in)
{
    const auto& input = *in.reader;
    if (isNullDevice (output))
    {
        OutputFormat discarding;
        discarding.bitsPerSample = (int) input.bitsPerSample;
        // No format is set on this path, so createWriter has to test this flag before it uses the
        // format.
        discarding.discard = true;
        return discarding;
    }
    const auto extension = output.getFileExtension();
    // The AIFF writer writes AIFC, its header made so afterwards.
    const bool aifc = extension.equalsIgnoreCase (".aifc");
    const auto lookup = aifc ? juce::String (".aiff") : extension;
    // Without an extension, OUT takes the format of the input, found by the name its reader
    // reports.
    auto* format = extension.isEmpty() ? formatNamed (formats, input.getFormatName())
                                       : formats.findFormatForFileExtension (lookup);
    if (format == nullptr || ! writesReadably (*format))
        fail ("OUT",
              (format == nullptr ? "unknown format \"" : "the renderer does not write \"") + extension
                  + "\" (it writes " + formatNames (formats) + ")",
              output);

    OutputFormat chosen;
    chosen.format = format;
    chosen.bitsPerSample = nearestBitDepth (format->getPossibleBitDepths(), (int) input.bitsPerSample);
    chosen.aifc = aifc;
    if (aifc && input.usesFloatingPointData)
    {
        // This returns before checkWritable because createWriter uses FloatFileWriter here, so the
        // limits of JUCE's AIFF writer do not apply. The input's own depth is kept instead of the
        // nearest one that writer offers.
        chosen.floatAifc = true;
        chosen.bitsPerSample = (int) input.bitsPerSample;
        return chosen;
    }
    checkWritable (formats, chosen, output, input);
    if (sizedContainer (chosen) == SizedContainer::wav)
    {
        chosen.description = in.description;
        chosen.channelMask = in.channelMask;
        if (input.usesFloatingPointData && input.bitsPerSample == 64)
        {
            // Set after checkWritable, which has tested the nearest depth that JUCE's writer
            // offers. The 64-bit samples bypass that writer too and go to FloatFileWriter.
            chosen.doubleWav = true;
            chosen.bitsPerSample = 64;
        }
    }
    return chosen;
}

// A device or FIFO is opened by the name given: the system follows its links, some of
// which (/dev/stdout) lead to no name a program can follow.
PendingFile::PendingFile (const juce::File& target, const juce::String& roleName, bool standardOutput)
    : destination (standardOutput || isSpecialFile (target) ? target : followLinks (target))
    , role (roleName)
{
    if (standardOutput)
    {
        // No temporary file is made for standard output or a special file, so commit has nothing
        // to move for them and what was written stays written.
        output = SpecialFileStream::standardOutput();
        if (! static_cast<SpecialFileStream&> (*output).openedOk())
            throw RenderFailure ((role + ": cannot write to standard output").toStdString());
        return;
    }
    if (destination.isDirectory())
        fail (role, "is a folder, not a file", target);
    // Tested on the destination, not the target, so it also holds for a name that became special
    // once its links were followed.
    if (isSpecialFile (destination))
    {
        auto special = std::make_unique<SpecialFileStream> (destination);
        if (! special->openedOk())
            throw RenderFailure ((role + ": cannot write to " + destination.getFullPathName()).toStdString());
        output = std::move (special);
        return;
    }
    // followLinks gives up after 40 hops, or when a link cannot be read, and then returns a name
    // that is still a link.
    if (destination.isSymbolicLink()) // where following stopped: the links go round
        fail (role, "a loop of symbolic links", target);
    // The temporary file lies beside the destination, so the final step can be a rename within one
    // folder. Until commit, an existing file keeps its old contents, and an abandoned render's
    // temporary file is deleted with this object.
    temporary = std::make_unique<juce::TemporaryFile> (destination, juce::TemporaryFile::useHiddenFile);
    auto file = temporary->getFile().createOutputStream();
    if (file == nullptr || file->failedToOpen())
        throw RenderFailure (
            (role + ": cannot write into the folder: " + destination.getParentDirectory().getFullPathName())
                .toStdString());
    output = std::move (file);
}

void PendingFile::commit()
{
    // Closes a stream that no writer took, as with a discarded output, before the file is moved.
    output.reset();
    // Comes before the swap, while the destination is still the old file.
    if (temporary != nullptr)
        giveTargetsMode (temporary->getFile(), destination);
    if (temporary != nullptr && ! temporary->overwriteTargetFileWithTemporary())
        throw RenderFailure ((role + ": cannot replace " + destination.getFullPathName()).toStdString());
}

std::unique_ptr<juce::AudioFormatWriter> createWriter (const OutputFormat& format, PendingFile& file, double sampleRate,
                                                       int channels, juce::int64 frames)
{
    // Tested first: the format pointer is not set for a discarded output, and the stream stays
    // with the PendingFile.
    if (format.discard)
        return std::make_unique<DiscardingWriter> (sampleRate, channels);
    std::unique_ptr<juce::OutputStream> stream = file.releaseStream();
    // Both float writers get a finished header with the frame count in it, so the caller has to
    // know the length before the first sample.
    if (format.floatAifc)
        return std::make_unique<FloatFileWriter> (stream.release(), "AIFC file", sampleRate, channels,
                                                  format.bitsPerSample, false,
                                                  aifcFloatHeader (sampleRate, channels, frames, format.bitsPerSample));
    if (format.doubleWav)
        return std::make_unique<FloatFileWriter> (
            stream.release(), format.format->getFormatName(), sampleRate, channels, 64, true,
            doubleWavHeader (sampleRate, channels, frames, format.description, format.channelMask));
    SizedHeaderStream* sized = nullptr;
    if (const auto container = sizedContainer (format))
    {
        auto wrapper = std::make_unique<SizedHeaderStream> (std::move (stream), *container, format.channelMask);
        // Ownership moves on to the stream pointer and then to the writer. This plain pointer
        // stays valid as long as the writer lives, and declare needs it below.
        sized = wrapper.get();
        stream = std::move (wrapper);
    }
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.format->createWriterFor (stream.get(), sampleRate, (unsigned int) channels, format.bitsPerSample,
                                        format.description, middleQualityOption (*format.format)));
    // JUCE leaves the stream with its caller when it makes no writer, so the unique_ptr still
    // frees it as fail throws.
    if (writer == nullptr)
        fail ("OUT",
              "cannot write " + juce::String (channels) + " channels of " + juce::String (format.bitsPerSample)
                  + "-bit " + format.format->getFormatName() + " at " + juce::String (sampleRate) + " Hz",
              file.target());
    (void) stream.release(); // the writer owns it now
    // Declares the audio's size in bytes before any sample is written: 1000 frames of 24-bit
    // stereo give 1000 * 2 * 24 / 8 = 6000. The product starts with the 64-bit frame count, so
    // long renders do not overflow an int.
    if (sized != nullptr && ! sized->declare (frames * channels * writer->getBitsPerSample() / 8))
        throw RenderFailure (("OUT: cannot write to " + file.target().getFullPathName()).toStdString());
    return writer;
}
} // namespace Quill::Render
