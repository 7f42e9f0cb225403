/*
 * Prints two plain text tables, each read from a CorvaneProcessor that lives just for the call.
 * The programs come from a freshly constructed one; the parameters from one that has first been
 * through prepareAsHost.
 */
#include "listings.h"

#include "corvane_processor.h"
#include "host_session.h"
#include "parameter_settings.h"

namespace Quill::Render
{
namespace
{
    juce::String rangeText (juce::RangedAudioParameter& parameter)
    {
        // A choice is shown by its options. Other parameters format the normalised ends 0 and 1,
        // giving "lowest to highest".
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
            return choice->choices.joinIntoString (", ");
        return parameter.getText (0.0f, 64) + " to " + parameter.getText (1.0f, 64);
    }
} // namespace

void listPresets (std::ostream& out)
{
    CorvaneProcessor processor;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        out << juce::String (i).paddedLeft (' ', 2) << "  " << processor.getProgramName (i) << "\n";
}

void listParameters (const RenderOptions& options, std::ostream& out)
{
    CorvaneProcessor processor;
    // Has to come before the loop, which prints current values.
    prepareAsHost (processor, PlaybackFormat(), options.preset, options.settings);
    out << juce::String ("name").paddedRight (' ', 18) << juce::String ("value").paddedRight (' ', 12) << "range\n";
    for (auto* parameter : inputParameters (processor))
        out << parameter->getName (64).paddedRight (' ', 18) << parameter->getCurrentValueAsText().paddedRight (' ', 12)
            << rangeText (*parameter) << "\n";
}
} // namespace Quill::Render
