// Feeds arbitrary bytes to the offline renderer as its input file, and as its side-chain
// file beside a valid input. Whatever the bytes, opening them must either refuse them
// (BadInput: exit status 2) or give readers that report no more frames than the bytes can
// hold (a WAV or AIFF frame takes its channels' bytes; FLAC decodes to at most 65536
// frames per 9 bytes) and from which every block the render reads can be read. Crashes,
// hangs (libFuzzer's -timeout) and memory beyond libFuzzer's limits are the other findings.
//
// With CORVANE_WRITE_SEEDS=<folder> in the environment, the program instead writes a
// seed corpus of small valid WAV, RF64, AIFF and FLAC files into that folder and exits.

#include "render_error.h"
#include "render_inputs.h"
#include "render_loop.h"
#include "stream_layout.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
namespace R = Quill::Render;

constexpr int seedFrames = 64;

juce::AudioBuffer<float> tone (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, (float) (0.5 * std::sin (0.13 * i + c)));
    return buffer;
}

void writeAudio (const juce::File& file, juce::AudioFormat& format, int channels, int bits,
                 const juce::StringPairArray& metadata = {})
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream == nullptr ? nullptr
                          : format.createWriterFor (stream.get(), 48000.0, (unsigned int) channels, bits, metadata, 0));
    if (writer == nullptr)
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::exit (1);
    }
    stream.release(); // the writer owns it
    writer->writeFromAudioSampleBuffer (tone (channels, seedFrames), 0, seedFrames);
}

struct Session
{
    Session()
    {
        folder.createDirectory();
        writeAudio (input, wav, 2, 24);
    }
    ~Session() { folder.deleteRecursively(); }

    juce::File folder {
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("render_input_fuzzer", "")
    };
    juce::File fuzzed { folder.getChildFile ("fuzzed") };
    juce::File input { folder.getChildFile ("in.wav") }; // a valid IN beside a fuzzed SC
    juce::AudioFormatManager formats;
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
};

Session* session = nullptr;

// The same frames as a WAV file, as RF64: a ds64 chunk holds the sizes.
void writeRf64 (const juce::File& wavFile, const juce::File& target)
{
    juce::MemoryBlock wav;
    wavFile.loadFileAsData (wav);
    const auto* bytes = static_cast<const char*> (wav.getData());
    const auto dataBytes = (juce::int64) seedFrames * 2;
    juce::MemoryOutputStream out;
    out.write ("RF64", 4);
    out.writeInt (-1);
    out.write ("WAVE", 4);
    out.write ("ds64", 4);
    out.writeInt (28);
    out.writeInt64 ((juce::int64) wav.getSize() + 28);
    out.writeInt64 (dataBytes);
    out.writeInt64 (seedFrames);
    out.writeInt (0);
    out.write (bytes + 12, wav.getSize() - 12 - (size_t) dataBytes - 4); // fmt, then "data"
    out.writeInt (-1);
    out.write (bytes + wav.getSize() - dataBytes, (size_t) dataBytes);
    target.replaceWithData (out.getData(), out.getDataSize());
}

void writeSeeds (const juce::File& folder)
{
    auto& s = *session;
    folder.createDirectory();
    writeAudio (folder.getChildFile ("mono-8.wav"), s.wav, 1, 8);
    writeAudio (folder.getChildFile ("mono-16.wav"), s.wav, 1, 16);
    writeAudio (folder.getChildFile ("stereo-24.wav"), s.wav, 2, 24);
    writeAudio (folder.getChildFile ("stereo-float.wav"), s.wav, 2, 32);
    juce::StringPairArray metadata;
    metadata.set (juce::WavAudioFormat::bwavDescription, "seed");
    metadata.set (juce::WavAudioFormat::riffInfoTitle, "seed");
    writeAudio (folder.getChildFile ("mono-16-metadata.wav"), s.wav, 1, 16, metadata);
    writeRf64 (folder.getChildFile ("mono-16.wav"), folder.getChildFile ("mono-16.rf64"));
    writeAudio (folder.getChildFile ("stereo-16.aiff"), s.aiff, 2, 16);
    writeAudio (folder.getChildFile ("mono-24.aiff"), s.aiff, 1, 24);
    writeAudio (folder.getChildFile ("stereo-16.flac"), s.flac, 2, 16);
    writeAudio (folder.getChildFile ("mono-24.flac"), s.flac, 1, 24);

    juce::MemoryBlock flac;
    folder.getChildFile ("stereo-16.flac").loadFileAsData (flac);
    juce::MemoryOutputStream tagged;
    tagged.write ("ID3\x04\x00\x00\x00\x00\x00\x04tag!", 14);
    tagged << flac;
    folder.getChildFile ("id3-stereo-16.flac").replaceWithData (tagged.getData(), tagged.getDataSize());
}

[[noreturn]] void fail (const char* what, const juce::AudioFormatReader& reader, juce::int64 most)
{
    std::fprintf (stderr, "render_input_fuzzer: %s: %s, %u channels, %u bits, %lld frames, at most %lld\n", what,
                  reader.getFormatName().toRawUTF8(), reader.numChannels, reader.bitsPerSample,
                  (long long) reader.lengthInSamples, (long long) most);
    std::abort();
}

// Rendering takes time in proportion to the frames: no more than the bytes can hold.
void checkFramesFit (const juce::AudioFormatReader& reader, size_t size)
{
    const auto bytes = (juce::int64) size;
    const int frameBytes = (int) (reader.numChannels * reader.bitsPerSample / 8);
    const auto most =
        reader.getFormatName() == "FLAC file" ? R::mostFlacFramesIn (bytes) : bytes / std::max (1, frameBytes);
    if (reader.lengthInSamples < 0 || reader.lengthInSamples > most)
        fail ("more frames than the bytes can hold", reader, most);
}

// Reads what the render loop reads: IN's length from IN and from SC, block by block.
void readEveryBlock (const R::OpenedInputs& opened)
{
    const auto& format = opened.playback;
    auto& input = *opened.input.reader;
    juce::AudioBuffer<float> block (format.totalChannels(), format.blockSize);
    for (juce::int64 position = 0; position < input.lengthInSamples; position += format.blockSize)
    {
        const int n = (int) std::min<juce::int64> (format.blockSize, input.lengthInSamples - position);
        R::readInto (input, block, 0, position, n);
        if (opened.sideChain.reader != nullptr)
            R::readInto (*opened.sideChain.reader, block, format.mainChannels, position, n);
    }
}

void openAndRead (const R::RenderOptions& options, size_t size)
{
    R::OpenedInputs opened;
    try
    {
        opened = R::openInputs (session->formats, options);
    }
    catch (const R::BadInput&)
    {
        return; // refused: status 2, nothing written
    }
    const bool asSideChain = options.sideChain != juce::File();
    checkFramesFit (asSideChain ? *opened.sideChain.reader : *opened.input.reader, size);
    readEveryBlock (opened); // a RenderFailure escapes: the run would end with status 1
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static Session staticSession;
    session = &staticSession;
    session->formats.registerBasicFormats();

    if (const char* folder = std::getenv ("CORVANE_WRITE_SEEDS"))
    {
        writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
        std::exit (0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = *session;
    {
        juce::FileOutputStream out (s.fuzzed);
        if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk() || ! out.write (data, size))
            std::abort();
    }

    R::RenderOptions asInput;
    asInput.input = s.fuzzed;
    asInput.output = s.folder.getChildFile ("out.wav"); // only its extension is read
    openAndRead (asInput, size);

    R::RenderOptions asSideChain = asInput;
    asSideChain.input = s.input;
    asSideChain.sideChain = s.fuzzed;
    openAndRead (asSideChain, size);
    return 0;
}
