#pragma once

#include "audio_files.h"
#include "host_session.h"
#include "render_options.h"

#include <ostream>

namespace Quill::Render
{
// Everything a render needs, opened and checked before any output file is created.
struct OpenedInputs
{
    InputFile input;
    InputFile sideChain; // no reader without a side chain
    OutputFormat outputFormat;
    PlaybackFormat playback;
};

// Opens and judges IN and SC and picks OUT's format. Throws BadInput.
OpenedInputs openInputs (juce::AudioFormatManager& formats, const RenderOptions& options);

// What is about to be rendered, before the work starts: one line for IN and one for SC,
// e.g. "IN: 3:45:00.0 at 48000 Hz, 2 channels".
void describeInputs (const OpenedInputs& opened, std::ostream& err);
} // namespace Quill::Render
