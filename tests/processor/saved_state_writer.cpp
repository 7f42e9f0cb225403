// Writes the saved states that tests/saved_states keeps for good: one chunk per factory
// program and one setting with every parameter off its default, each with the parameter
// values and the short render it must give back. Run once per release, into a folder of
// its own; existing files are never overwritten.
#include "corvane_processor.h"
#include "saved_state_render.h"

#include <cstdio>

namespace
{
struct Setting
{
    const char* name;
    float value; // plain: the choice index for choices
};

// Every parameter away from its default, choices included.
constexpr Setting everyParameterChanged[] {
    { "Power", 0.0f },      { "SC Low Freq", 0.3f },      { "SC Low Q", 0.6f }, { "SC High Freq", 0.7f },
    { "SC High Q", 0.25f }, { "SC Filter invert", 1.0f }, { "Detector", 2.0f }, { "SC Listen", 1.0f },
    { "SC Link", 0.4f },    { "Ext SC", 1.0f },           { "Attack", 0.2f },   { "Release", 0.8f },
    { "Threshold", 0.55f }, { "Ratio", 0.35f },           { "Knee", 0.15f },    { "MkUp Gain", 0.45f },
    { "Mix", 0.65f },       { "Meter Switch", 1.0f },
};

bool writeFile (const juce::File& file, const void* data, size_t size)
{
    if (file.exists())
    {
        std::fprintf (stderr, "%s exists: not overwritten\n", file.getFullPathName().toRawUTF8());
        return false;
    }
    return file.replaceWithData (data, size);
}

juce::String numbers (const std::vector<float>& values)
{
    juce::String line;
    for (float v : values)
        line << juce::String::formatted (" %.9g", (double) v);
    return line;
}

bool writeState (const juce::File& folder, const juce::String& name, Quill::CorvaneProcessor& source)
{
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    Quill::CorvaneProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    const auto expected = "values" + numbers (SavedStateRender::normalisedValues (restored)) + "\nrender"
        + numbers (SavedStateRender::render (restored)) + "\n";
    return writeFile (folder.getChildFile (name + ".state"), chunk.getData(), chunk.getSize())
        && writeFile (folder.getChildFile (name + ".expected"), expected.toRawUTF8(), expected.getNumBytesAsUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: saved_state_writer FOLDER\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    bool ok = true;
    for (int p = 0;; ++p)
    {
        Quill::CorvaneProcessor processor;
        if (p >= processor.getNumPrograms())
            break;
        processor.clearProgramGuards();
        processor.setCurrentProgram (p);
        ok = writeState (folder, juce::String::formatted ("program_%02d", p), processor) && ok;
    }

    Quill::CorvaneProcessor processor;
    for (const auto& s : everyParameterChanged)
    {
        auto* parameter = processor.parameterState.getParameter (s.name);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (s.value));
    }
    ok = writeState (folder, "every_parameter_changed", processor) && ok;
    return ok ? 0 : 1;
}
