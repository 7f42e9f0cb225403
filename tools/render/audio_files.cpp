/*
 * Opens audio inputs, picks the output's format and writes the output through a temporary file.
 * Unusable paths, formats and channel counts end in BadInput, while a target that cannot be
 * replaced ends in RenderFailure. An output needs its calls in order: chooseOutputFormat() with
 * the opened reader, a PendingFile for the target, createWriter(), which takes the stream out of
 * it, and commit() once the writer is destroyed.
 */
#include "audio_files.h"

#include "render_error.h"

namespace Quill::Render
{
namespace
{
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
        // Permissions alone do not prove that a file opens, so a stream is tried as well. It is
        // dropped at once; openAudioFile() opens its own.
        if (! file.hasReadAccess() || file.createInputStream() == nullptr)
            fail (role, "cannot read", file);
    }

    juce::AudioFormat* formatNamed (juce::AudioFormatManager& formats, const juce::String& name)
    {
        for (auto* format : formats)
            if (format->getFormatName() == name)
                return format;
        return nullptr;
    }

    // A tie goes to the greater depth: with 16 and 24 on offer and 20 wanted, both are 4 away and
    // 24 is chosen. An empty list gives back the wanted depth unchanged.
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

    // FLAC's compression level or Ogg's quality: the middle of the offered range.
    int middleQualityOption (juce::AudioFormat& format)
    {
        // Integer division gives an index into the options: 9 options give 4, and a format without
        // options gets 0.
        return format.getQualityOptions().size() / 2;
    }
} // namespace

juce::String formatNames (juce::AudioFormatManager& formats)
{
    juce::StringArray names;
    for (auto* format : formats)
        names.add (format->getFormatName().upToLastOccurrenceOf (" file", false, true));
    return names.joinIntoString (", ");
}

std::unique_ptr<juce::AudioFormatReader> openAudioFile (juce::AudioFormatManager& formats, const juce::File& file,
                                                        const juce::String& role)
{
    checkReadable (file, role);
    // By content, not by extension: a FLAC file named "take" or "take.wav" still reads.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file.createInputStream()));
    if (reader == nullptr)
        fail (role, "not an audio file in a known format (" + formatNames (formats) + ")", file);
    if (reader->numChannels < 1 || (int) reader->numChannels > maxFileChannels)
        fail (role, juce::String (reader->numChannels) + " channels; the compressor takes 1 or 2", file);
    if (reader->sampleRate <= 0.0)
        fail (role, "no valid sample rate", file);
    return reader;
}

OutputFormat chooseOutputFormat (juce::AudioFormatManager& formats, const juce::File& output,
                                 const juce::AudioFormatReader& input)
{
    const auto extension = output.getFileExtension();
    // Without an extension the output takes the input's format. The reader carries only the
    // format's name, so the format object is looked up by it.
    auto* format = extension.isEmpty() ? formatNamed (formats, input.getFormatName())
                                       : formats.findFormatForFileExtension (extension);
    if (format == nullptr)
        fail ("OUT", "unknown format \"" + extension + "\" (" + formatNames (formats) + ")", output);

    return { format, nearestBitDepth (format->getPossibleBitDepths(), (int) input.bitsPerSample) };
}

PendingFile::PendingFile (const juce::File& target, const juce::String& roleName)
    : temporary (target, juce::TemporaryFile::useHiddenFile), role (roleName)
{
    if (target.isDirectory())
        fail (role, "is a folder, not a file", target);
    output = temporary.getFile().createOutputStream();
    if (output == nullptr || output->failedToOpen())
    {
        output.reset();
        fail (role, "cannot write into the folder", target.getParentDirectory());
    }
}

void PendingFile::commit()
{
    // The file has to be closed before it is moved over the target, as some platforms refuse to
    // replace or rename an open file. Once createWriter() has taken the stream, destroying the
    // writer is what closes it.
    output.reset();
    if (! temporary.overwriteTargetFileWithTemporary())
        throw RenderFailure ((role + ": cannot replace " + temporary.getTargetFile().getFullPathName()).toStdString());
}

std::unique_ptr<juce::AudioFormatWriter> createWriter (const OutputFormat& format, PendingFile& file,
                                                       double sampleRate, int channels)
{
    auto stream = file.releaseStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (format.format->createWriterFor (
        stream.get(), sampleRate, (unsigned int) channels, format.bitsPerSample, {}, middleQualityOption (*format.format)));
    // When no writer can be made, the stream still belongs to this function, and the unique_ptr
    // closes it as the exception leaves.
    if (writer == nullptr)
        throw BadInput (("OUT: cannot write " + juce::String (channels) + " channels of " + juce::String (format.bitsPerSample)
                         + "-bit " + format.format->getFormatName() + " at " + juce::String (sampleRate) + " Hz")
                            .toStdString());
    stream.release(); // the writer owns it now
    return writer;
}
} // namespace Quill::Render
