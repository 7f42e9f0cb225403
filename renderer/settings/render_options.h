#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Quill::Render
{
// One --set or --set-raw: a parameter name and the value as typed.
struct ParameterSetting
{
    juce::String name;
    juce::String value;
    bool raw = false; // plain number instead of the parameter's own text
};

struct RenderOptions
{
    enum class Mode
    {
        render,
        listPresets,
        listParameters,
        help,
        version
    };

    Mode mode = Mode::render;
    juce::File input, output;               // one render: IN OUT
    juce::Array<juce::File> inputs;         // a batch: IN... -o DIR
    juce::File outputFolder;                // File() for one render
    juce::File sideChain, plot;             // File() when not given
    juce::String preset;                    // empty: the parameters' defaults
    std::vector<ParameterSetting> settings; // in command-line order
    int blockSize = 512;
    bool doublePrecision = false;
    int jobs = 0;                        // files rendered at once in a batch; 0: one per core
    bool json = false;                   // the summary as JSON on standard output
    bool inputIsStandardInput = false;   // IN given as "-"; `input` is File()
    bool outputIsStandardOutput = false; // OUT given as "-"; `output` is File(), the summary goes to standard error

    bool isBatch() const { return outputFolder != juce::File(); }
};

inline constexpr int maxBlockSize = 65536;
inline constexpr int maxJobs = 256;

// The arguments (without the program name) as the system gives them, as text. Throws
// BadInput for one that is not UTF-8: the renderer names files in UTF-8, so such a name
// would open, or be reported as, another file.
juce::StringArray argumentsFromBytes (const std::vector<std::string>& arguments);

// Reads the command line (without the program name). Throws BadInput.
RenderOptions parseArguments (const juce::StringArray& args);

juce::String usageText();
} // namespace Quill::Render
