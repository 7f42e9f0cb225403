// Projects saved by released builds must open unchanged in every later one. Each chunk
// in tests/saved_states was written by the release named in its folder's README (one
// per factory program and one with every parameter off its default), with the values it
// restores and the start of the render it gives. A renamed ID, a reordered parameter or
// a changed mapping fails here.
#include "corvane_processor.h"
#include "saved_state_render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
struct Expected
{
    std::vector<float> values; // normalised, by parameter index
    std::vector<float> render;
};

std::vector<float> numbersAfter (std::istream& in, const std::string& label)
{
    std::string line;
    std::getline (in, line);
    std::istringstream words (line);
    std::string first;
    words >> first;
    EXPECT_EQ (first, label);
    std::vector<float> numbers;
    for (float v; words >> v;)
        numbers.push_back (v);
    return numbers;
}

Expected readExpected (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString());
    Expected e;
    e.values = numbersAfter (in, "values");
    e.render = numbersAfter (in, "render");
    return e;
}

juce::MemoryBlock readChunk (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

juce::Array<juce::File> savedStates()
{
    auto files = juce::File (SAVED_STATES_DIR).findChildFiles (juce::File::findFiles, true, "*.state");
    files.sort();
    return files;
}

juce::String nameOf (const juce::File& state)
{
    return state.getParentDirectory().getFileName() + "/" + state.getFileNameWithoutExtension();
}
} // namespace

TEST (SavedStates, EveryReleaseKeptItsStates)
{
    const auto states = savedStates();
    EXPECT_GE (states.size(), 16) << "15 programs and one hand-made setting in " << SAVED_STATES_DIR;
    for (const auto& state : states)
        EXPECT_TRUE (state.withFileExtension ("expected").existsAsFile()) << nameOf (state);
}

// The values as saved, exactly, and the same output within float rounding.
TEST (SavedStates, RestoreToTheSameValuesAndOutput)
{
    for (const auto& state : savedStates())
    {
        SCOPED_TRACE (nameOf (state));
        const auto expected = readExpected (state.withFileExtension ("expected"));
        const auto chunk = readChunk (state);

        Quill::CorvaneProcessor processor;
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (SavedStateRender::normalisedValues (processor), expected.values);

        const auto rendered = SavedStateRender::render (processor);
        ASSERT_EQ (rendered.size(), expected.render.size());
        for (size_t i = 0; i < rendered.size(); ++i)
            ASSERT_NEAR (rendered[i], expected.render[i], 1e-6f + 1e-5f * std::abs (expected.render[i]))
                << "sample " << i / 2 * (size_t) SavedStateRender::stride << ", channel " << i % 2;
    }
}

// This build writes what the release wrote: the same values give the same bytes.
TEST (SavedStates, TheSameSettingsAreSavedAsTheSameBytes)
{
    for (const auto& state : savedStates())
    {
        SCOPED_TRACE (nameOf (state));
        const auto expected = readExpected (state.withFileExtension ("expected"));
        Quill::CorvaneProcessor processor;
        ASSERT_EQ ((int) expected.values.size(), processor.numParameters);
        for (int k = 0; k < processor.numParameters; ++k)
            processor.parameterState.getParameter (processor.parameterIds[(size_t) k])
                ->setValueNotifyingHost (expected.values[(size_t) k]);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        EXPECT_EQ (saved, readChunk (state)) << saved.toString();
    }
}
