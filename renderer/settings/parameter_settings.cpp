/*
 * Translates what a user types for a parameter or a program into what the processor takes: a
 * normalised value from 0 to 1, or a program index. applySetting is the way in for a setting: it
 * finds the parameter by name, has the text or the plain number converted, and then sets the
 * value. Typed texts are tried as a choice, then as one of the parameter's own words, then as a
 * number with a unit. Conversion throws before anything is set, so a refused setting leaves its
 * parameter unchanged. A number that is accepted but lands elsewhere yields a note instead.
 */
#include "parameter_settings.h"

#include "render_error.h"
#include "value_units.h"

#include <cmath>
#include <optional>

namespace Quill::Render
{
namespace
{
    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    // Being noreturn, it lets valueFromChoiceText end without a return, and lets valueFromText use
    // an optional right after the check that calls this.
    [[noreturn]] void throwBadValue (const juce::RangedAudioParameter& parameter, const juce::String& text,
                                     const juce::String& expected)
    {
        throw BadInput (
            ("\"" + parameter.getName (64) + "\" cannot be " + quoted (text) + ": expected " + expected).toStdString());
    }

    juce::String choiceList (const juce::StringArray& choices)
    {
        return choices.joinIntoString (", ");
    }

    float valueFromChoiceText (juce::RangedAudioParameter& parameter, const juce::StringArray& choices,
                               const juce::String& text)
    {
        // The parameter is given its own spelling of the name, not the typed one, because the
        // match ignores case and the parameter's lookup may not.
        for (const auto& name : choices)
            if (name.equalsIgnoreCase (text))
                return parameter.getValueForText (name);
        throwBadValue (parameter, text, choiceList (choices));
    }

    // A few texts are words rather than numbers ("Off", "oo:1"): a word is accepted when
    // the parameter shows the value it reads as that same word.
    bool isParameterWord (juce::RangedAudioParameter& parameter, const juce::String& text)
    {
        // The text goes to a value and back to a text. One the parameter does not understand comes
        // back as something else and so fails the comparison.
        return parameter.getText (parameter.getValueForText (text), 64).equalsIgnoreCase (text);
    }

    bool parsePlainNumber (const juce::String& text, double& result)
    {
        const auto utf8 = text.trim().toStdString();
        char* end = nullptr;
        result = std::strtod (utf8.c_str(), &end);
        // The whole text has to be consumed, so "0.5x" is refused. An empty text needs its own
        // test because strtod then stops at the end as well, and isfinite refuses "inf" and "nan",
        // which strtod accepts.
        return ! utf8.empty() && end == utf8.c_str() + utf8.size() && std::isfinite (result);
    }
} // namespace

std::vector<juce::RangedAudioParameter*> inputParameters (BaseProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    // An id without a parameter in the state is skipped. The pointers remain the processor's and
    // must not outlive it.
    for (int i = 0; i < processor.numParameters; ++i)
        if (auto* parameter = processor.parameterState.getParameter (processor.parameterIds[(size_t) i]))
            parameters.push_back (parameter);
    return parameters;
}

juce::RangedAudioParameter& findParameter (BaseProcessor& processor, const juce::String& name)
{
    for (auto* parameter : inputParameters (processor))
        if (parameter->getName (64).equalsIgnoreCase (name))
            return *parameter;
    throw BadInput (("no parameter named " + quoted (name) + " (see --list-params)").toStdString());
}

namespace
{
    // The number a text shows, in `unit`; empty for a word ("Off").
    std::optional<double> shownNumber (const juce::String& shown, const juce::String& unit)
    {
        const auto typed = readTypedValue (shown);
        return typed.has_value() ? convertToUnit (*typed, unit) : std::nullopt;
    }

    // What a typed number became, when that is not what was typed: a word at the end of the
    // range ("Off"), the end of the range, or the nearest value the parameter takes.
    juce::String landingNote (juce::RangedAudioParameter& parameter, const juce::String& text, double wanted,
                              const juce::String& shownUnit, bool bare, float value)
    {
        const auto result = parameter.getText (value, 64);
        const auto got = shownNumber (result, shownUnit);
        // The shown text is rounded, so a difference of 0.5 % is no surprise worth a note: 300 ms
        // typed for a value shown in seconds is wanted as 0.3, and 0.301 passes while 0.31 does
        // not. The small constant keeps the tolerance above zero when 0 is typed.
        if (got.has_value() && std::abs (*got - wanted) <= 0.005 * std::abs (wanted) + 1.0e-9)
            return {};
        auto note = quoted (parameter.getName (64) + "=" + text);
        if (! got.has_value())
            note << " fell onto " << result << ", the end of its range";
        else
        {
            // The ends are read from the texts the parameter shows at 0 and 1, so they are in the
            // same unit as `wanted`. min and max allow for a range shown in descending order. If
            // either end is a word, `outside` stays false and the note speaks of the nearest
            // value.
            const auto low = shownNumber (parameter.getText (0.0f, 64), shownUnit);
            const auto high = shownNumber (parameter.getText (1.0f, 64), shownUnit);
            const bool outside = (low.has_value() && high.has_value())
                && (wanted < std::min (*low, *high) || wanted > std::max (*low, *high));
            note << (outside ? " was clamped to " : " was set to the nearest value it takes, ") << result;
        }
        if (bare && shownUnit.isNotEmpty())
            note << " (a number without a unit is read in " << shownUnit << ", the unit the host shows)";
        return note;
    }
} // namespace

// A number is read in the unit it is typed in and given to the parameter in the unit it
// shows ("300 ms" to Release as 0.3 s); a unit of another quantity is refused.
float valueFromText (juce::RangedAudioParameter& parameter, const juce::String& text, juce::String* note)
{
    // Choices come first so that a name such as "4:1" is matched as a name and never parsed as a
    // number. This path and the next leave `note` untouched.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        return valueFromChoiceText (parameter, choice->choices, text);
    if (isParameterWord (parameter, text))
        return parameter.getValueForText (text);

    const auto typed = readTypedValue (text);
    if (! typed.has_value())
        throwBadValue (parameter, text, "a number such as " + quoted (parameter.getCurrentValueAsText()));
    // Middle of the range: a text with the unit, never a word such as "Off".
    const auto shownUnit = unitOfText (parameter.getText (0.5f, 64));
    const auto number = convertToUnit (*typed, shownUnit);
    if (! number.has_value())
        throwBadValue (parameter, text,
                       (shownUnit.isEmpty() ? "a number without a unit" : "a number in " + unitsLike (shownUnit))
                           + ", such as " + quoted (parameter.getCurrentValueAsText()));
    // The number is passed without its unit, already converted to the one the parameter shows, so
    // 300 ms goes in as 0.300000000000 for a parameter shown in seconds.
    const auto value = parameter.getValueForText (juce::String (*number, 12));
    if (note != nullptr)
        *note = landingNote (parameter, text, *number, shownUnit, typed->unit.isEmpty(), value);
    return value;
}

float valueFromPlain (juce::RangedAudioParameter& parameter, const juce::String& number)
{
    const auto& range = parameter.getNormalisableRange();
    const auto limits = juce::String (range.start) + " to " + juce::String (range.end);
    double plain = 0.0;
    if (! parsePlainNumber (number, plain))
        throwBadValue (parameter, number, "a plain number from " + limits);
    // Both ends are allowed, and a value beyond them is refused instead of clamped.
    if (plain < range.start || plain > range.end)
        throwBadValue (parameter, number, "a plain number from " + limits);
    const bool indexed = dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr
        || dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr;
    // Only choices and switches need whole numbers. With four choices, index 2 of 0 to 3 passes
    // and becomes 2/3 as a normalised value; 1.5 is refused.
    if (indexed && plain != std::floor (plain))
        throwBadValue (parameter, number, "a whole choice index from " + limits);
    return range.convertTo0to1 ((float) plain);
}

juce::String applySetting (BaseProcessor& processor, const ParameterSetting& setting)
{
    auto& parameter = findParameter (processor, setting.name);
    juce::String note;
    const float value =
        setting.raw ? valueFromPlain (parameter, setting.value) : valueFromText (parameter, setting.value, &note);
    // What a plug-in wrapper does for a change that comes from the host: no gesture.
    parameter.setValue (value);
    // setValue alone does not tell the listeners, so the same normalised value is sent to them
    // afterwards.
    parameter.sendValueChangedMessageToListeners (value);
    return note;
}

int findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex)
{
    const int count = processor.getNumPrograms();
    // A text of digits is always taken as an index, so a program named with digits alone cannot be
    // picked by name.
    if (nameOrIndex.containsOnly ("0123456789") && nameOrIndex.isNotEmpty())
    {
        // More than four digits are mapped to `count`, which is out of range, so a very long
        // number is refused without overflowing the int.
        const int index = nameOrIndex.length() <= 4 ? nameOrIndex.getIntValue() : count;
        if (index < count)
            return index;
        throw BadInput (
            ("no program " + nameOrIndex + ": programs are 0 to " + juce::String (count - 1)).toStdString());
    }
    for (int i = 0; i < count; ++i)
    {
        const auto name = processor.getProgramName (i);
        // "X - Warm" gives "Warm". The cut is at the first " - ", so a later one stays in the
        // name, and the lowest index wins when several programs match.
        const auto shortName = name.fromFirstOccurrenceOf (" - ", false, false);
        if (name.equalsIgnoreCase (nameOrIndex) || shortName.equalsIgnoreCase (nameOrIndex))
            return i;
    }
    throw BadInput (("no program named " + quoted (nameOrIndex) + " (see --list-presets)").toStdString());
}
} // namespace Quill::Render
