#pragma once

#include "render_options.h"

#include "base_processor.h"

namespace Quill::Render
{
struct PlaybackFormat
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int mainChannels = 2;      // main input and output
    int sideChainChannels = 0; // 0: side-chain bus disabled
    bool doublePrecision = false;

    int totalChannels() const { return mainChannels + sideChainChannels; }
};

// Whether `preset` names a listing saved from the editor rather than a factory program: a
// name with a folder separator, or one ending in ".h".
bool namesListing (const juce::String& preset);

// Drives the processor through what a host does before an offline render: negotiates
// the buses, prepares it, selects the program, applies the parameter changes and starts
// playback. Returns how many parameters the settings changed from the program's values
// as the host shows them (a setting to the value a parameter shows already, or a second
// setting of one parameter, adds none); `notes` gets what the settings' values became
// where that is not what was typed. Throws BadInput for an unsupported layout, program
// or setting. `preset` is a factory program's name or index, or the path of a listing
// saved from the editor (see namesListing).
int prepareAsHost (BaseProcessor& processor, const PlaybackFormat& format, const juce::String& preset,
                   const std::vector<ParameterSetting>& settings, juce::StringArray* notes = nullptr);

// A block of no samples: forwards pending parameter changes without touching audio.
void processEmptyBlock (BaseProcessor& processor, const PlaybackFormat& format);
} // namespace Quill::Render
