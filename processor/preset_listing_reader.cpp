/*
 * Turns a preset listing into normalised values by parameter ID, without touching a parameter.
 * read checks the file and loads it, parse checks the bytes and the header, and readLine then
 * handles the remaining lines one at a time, adding a value or raising a counter. A failure that
 * concerns the whole listing is put in Reading::failure, which callers must test through usable()
 * before they use the values; single bad lines are merely counted.
 */
#include "preset_listing_reader.h"

#include "base_processor.h"
#include "product_description.h"

#include <cmath>

namespace Quill::PresetListing
{
namespace
{
    // A whole token as a finite number: "0.5", "1e-05"; not "0.5x", "nan" or "inf". Read
    // without the C locale, which a host may have set to write decimal commas.
    bool parseNumber (const juce::String& token, double& result)
    {
        // readDoubleValue moves text past what it read: an unmoved pointer means no number, and
        // leftover characters mean a token such as "0.5x". The result is left alone on failure.
        auto text = token.getCharPointer();
        const auto start = text;
        const double value = juce::CharacterFunctions::readDoubleValue (text);
        if (text == start || ! text.isEmpty() || ! std::isfinite (value))
            return false;
        result = value;
        return true;
    }

    juce::RangedAudioParameter* findById (const std::vector<juce::RangedAudioParameter*>& parameters,
                                          const juce::String& id)
    {
        for (auto* parameter : parameters)
            if (parameter->paramID == id)
                return parameter;
        return nullptr;
    }

    // A repeated ID keeps its first place but takes the later value: "Mix: 0.2" followed by "Mix:
    // 0.7" leaves one entry of 0.7.
    void setOrReplace (std::vector<Value>& values, const juce::String& id, float normalised)
    {
        for (auto& value : values)
            if (value.id == id)
            {
                value.normalised = normalised;
                return;
            }
        values.push_back ({ id, normalised });
    }

    void readLine (const juce::String& line, const std::vector<juce::RangedAudioParameter*>& parameters,
                   Reading& reading)
    {
        // "Mode: 1 On" splits at 4 into the ID "Mode" and the token "1". The search gives -1
        // without a separator and 0 for an empty ID; both count as unreadable.
        const int colon = line.indexOf (": ");
        if (colon <= 0)
        {
            ++reading.unreadable;
            return;
        }
        auto* parameter = findById (parameters, line.substring (0, colon));
        // Tested before the number, so a line with both faults counts once, as unknown.
        if (parameter == nullptr)
        {
            ++reading.unknown;
            return;
        }
        // A toggle's line carries its choice's text after the number.
        const auto token = line.substring (colon + 2).trim().upToFirstOccurrenceOf (" ", false, false);
        double plain = 0.0;
        if (! parseNumber (token, plain))
        {
            ++reading.unreadable;
            return;
        }
        const auto& range = parameter->getNormalisableRange();
        // A NaN would slip through both comparisons, which is why parseNumber refuses it. In a
        // range of 0 to 1, a value of 1.2 becomes 1 and is still used.
        if (plain < range.start || plain > range.end)
        {
            ++reading.clamped;
            plain = juce::jlimit ((double) range.start, (double) range.end, plain);
        }
        setOrReplace (reading.values, parameter->paramID, range.convertTo0to1 ((float) plain));
    }

    // Leaves values empty and the counters at 0; why must not be empty, or the reading would pass
    // as usable.
    Reading failed (const juce::String& why)
    {
        Reading reading;
        reading.failure = why;
        return reading;
    }
} // namespace

std::vector<juce::RangedAudioParameter*> settableParameters (BaseProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (int i = 0; i < processor.numParameters; ++i)
        if (auto* parameter = processor.parameterState.getParameter (processor.parameterIds[(size_t) i]))
            parameters.push_back (parameter);
    return parameters;
}

// The order of the checks matters: the size limit comes before the casts to int, and the UTF-8
// check before the conversion to a string.
Reading parse (const juce::MemoryBlock& bytes, const juce::String& productName,
               const std::vector<juce::RangedAudioParameter*>& parameters)
{
    if (bytes.getSize() == 0)
        return failed ("the file is empty");
    if ((juce::int64) bytes.getSize() > maxBytes)
        return failed ("the file is too large for a preset");
    const auto* data = static_cast<const char*> (bytes.getData());
    // A JUCE string ends at its first zero, so text behind one would be lost unnoticed.
    for (size_t i = 0; i < bytes.getSize(); ++i)
        if (data[i] == 0)
            return failed ("the file is not a preset (it holds binary data)");
    if (! juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return failed ("the file is not a preset (it is not UTF-8 text)");

    auto text = juce::String::fromUTF8 (data, (int) bytes.getSize());
    // An editor may have added a byte-order mark.
    if (text[0] == (juce::juce_wchar) 0xfeff)
        text = text.substring (1);
    juce::StringArray lines;
    // Listings written on Windows end their lines in CR LF, others may not.
    lines.addLines (text);
    const auto expectedHeader = "Preset for " + productName;
    if (lines.isEmpty() || lines[0].trim() != expectedHeader)
        return failed ("the file is not a " + productName + " preset (its first line is not \"" + expectedHeader
                       + "\")");

    Reading reading;
    // Starts after the header; blank lines are skipped without being counted.
    for (int i = 1; i < lines.size(); ++i)
        if (const auto line = lines[i].trim(); line.isNotEmpty())
            readLine (line, parameters, reading);
    // The counters keep their values here, next to the failure.
    if (reading.values.empty())
        reading.failure = "the preset sets no parameter of " + productName;
    return reading;
}

Reading read (const juce::File& file, BaseProcessor& processor)
{
    if (! file.existsAsFile())
        return failed ("there is no file " + file.getFullPathName());
    // Checked before loading, so that a huge file is not read into memory; exactly maxBytes is
    // still accepted.
    if (file.getSize() > maxBytes)
        return failed ("the file is too large for a preset");
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return failed ("the file cannot be read");
    return parse (bytes, productDescription().name, settableParameters (processor));
}

// Looks at the counters alone and says "Loaded", so it suits a usable reading. Two unknown lines
// and one limited value give "Loaded, but 2 lines for unknown parameters, 1 value out of range was
// limited."
juce::String skippedSummary (const Reading& reading)
{
    juce::StringArray parts;
    const auto count = [] (int n, const char* one, const char* many)
    { return juce::String (n) + " " + (n == 1 ? one : many); };
    if (reading.unknown > 0)
        parts.add (count (reading.unknown, "line for an unknown parameter", "lines for unknown parameters"));
    if (reading.unreadable > 0)
        parts.add (count (reading.unreadable, "unreadable line", "unreadable lines"));
    if (reading.clamped > 0)
        parts.add (count (reading.clamped, "value out of range was limited", "values out of range were limited"));
    if (parts.isEmpty())
        return {};
    return "Loaded, but " + parts.joinIntoString (", ") + ".";
}
} // namespace Quill::PresetListing
