/*
 * Opens the input and the optional side chain, checks that they can run together, and derives the
 * output and playback formats from them. describeInputs prints what openInputs returned.
 */
#include "render_inputs.h"

#include "progress_bar.h"
#include "render_error.h"

namespace Quill::Render
{
namespace
{
    juce::String describe (const InputFile& file)
    {
        // The reader must exist, so callers test for a missing side chain first.
        const auto& reader = *file.reader;
        auto text = durationText ((double) reader.lengthInSamples / reader.sampleRate) + " at "
            + juce::String (reader.sampleRate, 0) + " Hz, " + juce::String (reader.numChannels)
            + (reader.numChannels == 1 ? " channel" : " channels");
        if (file.note.isNotEmpty())
            text << "; " << file.note;
        return text;
    }
} // namespace

OpenedInputs openInputs (juce::AudioFormatManager& formats, const RenderOptions& options)
{
    OpenedInputs opened;
    opened.input = openAudioFile (options.input, "IN");
    if (options.sideChain != juce::File())
        opened.sideChain = openAudioFile (options.sideChain, "SC");

    const auto& input = *opened.input.reader;
    const auto* sideChain = opened.sideChain.reader.get();
    const double rate = input.sampleRate;
    // Both streams are to run at one playback rate and nothing here converts, so differing rates
    // are refused. The lengths are not compared.
    if (sideChain != nullptr && ! juce::approximatelyEqual (sideChain->sampleRate, rate))
        throw BadInput (("SC: sample rate " + juce::String (sideChain->sampleRate) + " Hz differs from IN's "
                         + juce::String (rate) + " Hz")
                            .toStdString());

    opened.outputFormat = chooseOutputFormat (formats, options.output, opened.input);
    // Rate and main channels follow IN. A stereo IN with a mono SC gives 2 main and 1 side-chain
    // channels; without SC the 0 switches that bus off.
    opened.playback = { rate, options.blockSize, (int) input.numChannels,
                        sideChain != nullptr ? (int) sideChain->numChannels : 0, options.doublePrecision };
    return opened;
}

void describeInputs (const OpenedInputs& opened, std::ostream& err)
{
    err << "IN: " << describe (opened.input) << "\n";
    if (opened.sideChain.reader != nullptr)
        err << "SC: " << describe (opened.sideChain) << "\n";
}
} // namespace Quill::Render
