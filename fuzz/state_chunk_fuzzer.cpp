// Feeds arbitrary bytes to the processor as a state chunk from a host. Whatever the
// bytes, every parameter must stay finite and within 0 to 1, and the chunk saved
// afterwards must restore exactly the values the processor then has.
//
// With CORVANE_WRITE_SEEDS=<folder> in the environment, the program instead writes a
// seed corpus of valid chunks into that folder and exits.

#include "corvane_processor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
struct Session
{
    // Declared before the processor, so it is constructed first and destroyed last.
    juce::ScopedJuceInitialiser_GUI juce; // parameter states need a message manager
    Quill::CorvaneProcessor processor;
    juce::MemoryBlock defaultState;
};

// Set once in LLVMFuzzerInitialize, before any helper here uses it.
Session* session = nullptr;

juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Values come in getParameters order, so an index into the result also names the parameter, as
// fail relies on.
std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Aborting is what makes libFuzzer report the input as a crash. Nine significant digits identify a
// float exactly, so values that differ only in the last bit still print differently.
[[noreturn]] void fail (const char* what, size_t index, float value)
{
    const auto name = session->processor.getParameters()[(int) index]->getName (100);
    std::fprintf (stderr, "state_chunk_fuzzer: %s: parameter %zu (%s) has %.9g\n", what, index, name.toRawUTF8(),
                  (double) value);
    std::abort();
}

// Wraps text as a chunk: a four-byte number, the four-byte length of the text, its UTF-8 bytes and
// a closing zero that the length leaves out. 100 bytes of XML give a 109-byte chunk.
juce::MemoryBlock chunkFromXml (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Writes one chunk for each program, one that names only two parameters, and the default state
// with its root tag in lower case. Needs session->defaultState to be filled already.
void writeSeeds (const juce::File& folder)
{
    auto& processor = session->processor;
    const auto write = [&folder] (const juce::String& name, const juce::MemoryBlock& block)
    {
        if (! folder.getChildFile (name).replaceWithData (block.getData(), block.getSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", folder.getChildFile (name).getFullPathName().toRawUTF8());
            std::exit (1);
        }
    };

    folder.createDirectory();
    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.clearProgramGuards();
        processor.setCurrentProgram (program);
        // The number is padded to two digits, so program 3 becomes program-03.
        write ("program-" + juce::String (program).paddedLeft ('0', 2), save (processor));
    }

    write ("partial",
           chunkFromXml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OK><PARAM id=\"Attack\" value=\"0.25\"/>"
                         "<PARAM id=\"Detector\" value=\"2\"/></OK>"));

    const auto& defaults = session->defaultState;
    // Undoes chunkFromXml's framing: skips the 8 bytes before the text and drops the closing zero
    // as well, hence 9 in all.
    const auto xml =
        juce::String::fromUTF8 (static_cast<const char*> (defaults.getData()) + 8, (int) defaults.getSize() - 9);
    // Both tags must change together, or the XML would no longer be well formed.
    write ("lower-case-root", chunkFromXml (xml.replace ("<OK>", "<ok>").replace ("</OK>", "</ok>")));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static Session staticSession;
    session = &staticSession;
    // Taken before any seed or input touches the processor, since every run resets to this state.
    session->defaultState = save (session->processor);

    if (const char* folder = std::getenv ("CORVANE_WRITE_SEEDS"))
    {
        writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
        // Exits before libFuzzer starts its runs.
        std::exit (0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // setStateInformation takes the size as an int, which a larger value would not fit.
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    // Every input starts from the same state, so that a failing input reproduces alone.
    auto& processor = session->processor;
    restore (processor, session->defaultState);

    processor.setStateInformation (data, (int) size);
    // Read back before saving: these are the values the saved chunk has to reproduce.
    const auto restored = normalisedValues (processor);
    for (size_t i = 0; i < restored.size(); ++i)
        if (! (std::isfinite (restored[i]) && restored[i] >= 0.0f && restored[i] <= 1.0f))
            fail ("a restore left a value outside 0 to 1", i, restored[i]);

    const auto saved = save (processor);
    // Going back to the defaults first means the saved chunk has to bring back each value that
    // differs from them. Without this step, a parameter missing from the chunk would keep its
    // value and pass.
    restore (processor, session->defaultState);
    restore (processor, saved);
    const auto roundTrip = normalisedValues (processor);
    for (size_t i = 0; i < restored.size(); ++i)
        if (roundTrip[i] != restored[i])
        {
            std::fprintf (stderr, "state_chunk_fuzzer: the value before saving was %.9g, the saved chunk:\n",
                          (double) restored[i]);
            // Written by size, because the chunk is binary and may contain zero bytes.
            std::fwrite (saved.getData(), 1, saved.getSize(), stderr);
            std::fprintf (stderr, "\n");
            fail ("the saved chunk restored another value", i, roundTrip[i]);
        }

    return 0;
}
