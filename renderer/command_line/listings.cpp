/*
 * Answers the command line's listing requests: presets, parameters and the version, each as plain
 * text or as JSON. The presets and parameters are read from a processor created for the call, so
 * the listings follow what the processor itself reports. In JSON form the entries are gathered in
 * an array and added to the common header object, which is then written in one go; plain text is
 * written line by line.
 */
#include "listings.h"

#include "corvane_processor.h"
#include "host_session.h"
#include "json_summary.h"
#include "parameter_settings.h"
#include "product_info.h"

namespace Quill::Render
{
namespace
{
    juce::String rangeText (juce::RangedAudioParameter& parameter)
    {
        // A choice parameter lists its choices by name. For others the range is the text of the
        // normalised ends, 0 and 1, so an end that has a word of its own shows that word.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
            return choice->choices.joinIntoString (", ");
        return parameter.getText (0.0f, 64) + " to " + parameter.getText (1.0f, 64);
    }

    juce::var program (int index, const juce::String& name)
    {
        juce::DynamicObject::Ptr o = new juce::DynamicObject();
        o->setProperty ("index", index);
        o->setProperty ("name", name);
        // The returned var takes its own reference to the object, which keeps it alive after the
        // local pointer is gone.
        return o.get();
    }

    juce::var parameterObject (juce::RangedAudioParameter& parameter)
    {
        juce::DynamicObject::Ptr o = new juce::DynamicObject();
        o->setProperty ("name", parameter.getName (64));
        // Values and limits go out as the display text, with any unit, and not as numbers.
        o->setProperty ("value", parameter.getCurrentValueAsText());
        // Only choice parameters get "choices"; the others get "minimum" and "maximum", so a
        // reader can tell the two kinds apart by the properties present.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            juce::Array<juce::var> choices;
            for (const auto& name : choice->choices)
                choices.add (name);
            o->setProperty ("choices", choices);
        }
        else
        {
            o->setProperty ("minimum", parameter.getText (0.0f, 64));
            o->setProperty ("maximum", parameter.getText (1.0f, 64));
        }
        return o.get();
    }
} // namespace

void listPresets (const RenderOptions& options, std::ostream& out)
{
    CorvaneProcessor processor;
    juce::Array<juce::var> programs;
    // The number printed is the program's index, counted from 0 and padded to two places so that 9
    // and 10 line up.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (options.json)
            programs.add (program (i, processor.getProgramName (i)));
        else
            out << juce::String (i).paddedLeft (' ', 2) << "  " << processor.getProgramName (i) << "\n";
    if (options.json)
    {
        auto o = jsonHeader();
        o->setProperty ("programs", programs);
        out << jsonText (o);
    }
}

void listParameters (const RenderOptions& options, std::ostream& out)
{
    CorvaneProcessor processor;
    // Has to come before any value is read: the listing shows the parameters as the given preset
    // and settings leave them.
    prepareAsHost (processor, PlaybackFormat(), options.preset, options.settings);
    if (options.json)
    {
        juce::Array<juce::var> parameters;
        for (auto* parameter : inputParameters (processor))
            parameters.add (parameterObject (*parameter));
        auto o = jsonHeader();
        o->setProperty ("program", processor.getProgramName (processor.getCurrentProgram()));
        o->setProperty ("parameters", parameters);
        out << jsonText (o);
        return;
    }
    // The widths 18 and 12 are repeated in the rows below and must match them. Padding does not
    // cut, so a longer text moves the rest of its row to the right.
    out << juce::String ("name").paddedRight (' ', 18) << juce::String ("value").paddedRight (' ', 12) << "range\n";
    for (auto* parameter : inputParameters (processor))
        out << parameter->getName (64).paddedRight (' ', 18) << parameter->getCurrentValueAsText().paddedRight (' ', 12)
            << rangeText (*parameter) << "\n";
}

void showVersion (const RenderOptions& options, std::ostream& out)
{
    // The JSON form is the common header alone, with nothing added.
    if (options.json)
        out << jsonText (jsonHeader());
    else
        out << "corvane-render " << ProductInfo::version() << " build " << ProductInfo::build() << "\n";
}
} // namespace Quill::Render
