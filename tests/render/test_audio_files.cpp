/*
 * Builds the inputs for the renderer's tests, runs the renderer as a child process and reads back
 * what it made. A test usually makes a folder, writes a generated tone into it, passes the paths
 * to the run and then measures the decoded output or parses the printed text. No state is shared
 * between calls: each one registers its own formats, and the folder object alone decides how long
 * the files live.
 */
#include "test_audio_files.h"

#include "audio_files.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

namespace RenderTest
{
// ctest runs the tests in parallel processes: the process id keeps their folders apart.
TempFolder::TempFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("render_test_" + juce::String (getpid()), ""))
{
    // The constructor has only picked an unused name so far; this makes the folder.
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    // Runs also when a failed assertion leaves the test early. Symbolic links are removed without
    // being followed, so their targets outside the folder stay.
    folder.deleteRecursively();
}

juce::StringArray TempFolder::fileNames() const
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    // Directory order is unspecified; a fixed, case-sensitive order lets tests compare whole
    // lists.
    names.sort (false);
    return names;
}

juce::AudioBuffer<float> tone (int channels, double seconds, double sampleRate, double amplitude, double frequency)
{
    // Rounds rather than truncates, so a product just under a whole number loses no frame: 0.5 s
    // at 48000 Hz gives 24000.
    juce::AudioBuffer<float> buffer (channels, (int) std::lround (seconds * sampleRate));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (
                c, i, (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));
    return buffer;
}

void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int bitsPerSample)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    ASSERT_NE (format, nullptr) << file.getFullPathName();
    // An output stream on an existing file starts at its end, so old contents would stay in front
    // of the new.
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);
    // The stream keeps its owner here until the writer is known to exist; a failed creation then
    // still frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), sampleRate, (unsigned int) samples.getNumChannels(), bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr);
    (void) stream.release(); // the writer owns it now
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
}

AudioFile readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file.createInputStream()));
    if (reader == nullptr) // 64-bit floats, which only the renderer's reader reads
        try
        {
            reader = Quill::Render::openAudioFile (file, "test").reader;
        }
        catch (const std::exception&)
        {
        }
    // A file that neither reader opens gives this default: no samples and a rate of 0.
    AudioFile audio;
    if (reader == nullptr)
        return audio;
    audio.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = (int) reader->bitsPerSample;
    audio.formatName = reader->getFormatName();
    return audio;
}

double rmsDb (const AudioFile& audio, double fromSeconds, double toSeconds)
{
    const int from = (int) (fromSeconds * audio.sampleRate);
    const int to = std::min (audio.samples.getNumSamples(), (int) (toSeconds * audio.sampleRate));
    double sum = 0.0;
    for (int c = 0; c < audio.samples.getNumChannels(); ++c)
        for (int i = from; i < to; ++i)
            sum += (double) audio.samples.getSample (c, i) * audio.samples.getSample (c, i);
    const double count = (double) (to - from) * audio.samples.getNumChannels();
    // Mean square, hence 10 and not 20: a sine of amplitude 0.5 has 0.125, about -9.03 dB. Digital
    // silence gives minus infinity.
    return 10.0 * std::log10 (sum / count);
}

RunResult runRenderer (const juce::StringArray& args, bool captureStandardError)
{
    juce::StringArray command { CORVANE_RENDER_PATH };
    command.addArray (args);
    juce::ChildProcess process;
    RunResult result;
    if (! process.start (command,
                         captureStandardError ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
        return result;
    // Reads before waiting, since a child blocked on a full pipe would never exit.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    // JUCE's Windows reader stops when the pipe looks empty and the child has exited; a
    // child that writes and exits between those two checks leaves its output in the pipe.
    result.output += process.readAllProcessOutput();
    result.exitCode = (int) process.getExitCode();
    return result;
}

juce::var parseJson (const juce::String& text)
{
    juce::var parsed;
    const auto result = juce::JSON::parse (text, parsed);
    // Expectations, not assertions, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage() << "\n" << text;
    EXPECT_TRUE (parsed.isObject()) << text;
    return parsed;
}
} // namespace RenderTest
