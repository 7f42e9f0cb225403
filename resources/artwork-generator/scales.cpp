/*
 * Builds the marks engraved around each knob and finds the unit that belongs to their figures.
 * scaleMarks picks a list by parameter: most lists go through read, which asks the parameter's own
 * text-to-value function where a number sits, while percent parameters are spaced evenly by
 * percent. scaleUnit starts from those same marks, because a scale that shows no digits needs no
 * unit. A change to a parameter's range or curve therefore moves its marks without an edit here,
 * as long as its function still understands the texts listed.
 */
#include "scales.h"

#include "parameter_index.h"
#include "parameter_table.h"
#include "parameter_texts.h"
#include "text.h"

#include <utility>

namespace Artwork
{
namespace
{
    namespace T = Quill::ParameterTexts;
    namespace P = Quill::CorvaneParam;
    using Text::utf8;

    using ValueOf = float (*) (const juce::String&);

    // Marks read through the parameter's text-to-value function. A null label marks
    // a minor tick.
    std::vector<ScaleMark> read (ValueOf valueOf, std::initializer_list<std::pair<const char*, const char*>> marks)
    {
        std::vector<ScaleMark> result;
        // The text and the label are separate on purpose: the text must be something valueOf can
        // parse, the label is only what gets printed. So "1000" finds the position and "1k" is
        // engraved there.
        for (const auto& [text, label] : marks)
            result.push_back ({ valueOf (text), label != nullptr ? utf8 (label) : juce::String() });
        return result;
    }

    // Percent parameters: 0 to 100 % over the whole turn, a tick every 10 %.
    std::vector<ScaleMark> percent (const char* at0, const char* at50, const char* at100)
    {
        std::vector<ScaleMark> result;
        // Eleven marks, with p = 30 landing at 0.3. An empty string leaves a minor tick, which is
        // also how a caller drops the middle label.
        for (int p = 0; p <= 100; p += 10)
            result.push_back ({ (float) p / 100.0f, p == 0 ? at0 : (p == 50 ? at50 : (p == 100 ? at100 : "")) });
        return result;
    }

    // Shared by both Q knobs. The last mark sits where the parameter reads 1.42, though its label
    // is shortened to 1.4.
    std::vector<ScaleMark> qScale()
    {
        return read (T::qValue,
                     { { "0.7", "0.7" },
                       { "0.8", nullptr },
                       { "0.9", nullptr },
                       { "1", "1" },
                       { "1.1", nullptr },
                       { "1.2", nullptr },
                       { "1.3", nullptr },
                       { "1.42", "1.4" } });
    }
} // namespace

std::vector<ScaleMark> scaleMarks (int parameterIndex)
{
    switch (parameterIndex)
    {
        case P::scLowFreq:
            return read (T::lowFreqValue,
                         { { "Off", "OFF" },
                           { "30", nullptr },
                           { "50", "50" },
                           { "70", nullptr },
                           { "100", "100" },
                           { "200", "200" },
                           { "300", nullptr },
                           { "500", "500" },
                           { "700", nullptr },
                           { "1000", "1k" } });
        case P::scHighFreq:
            return read (T::highFreqValue,
                         { { "2.5", "2.5" },
                           { "3.5", nullptr },
                           { "5", "5" },
                           { "7", nullptr },
                           { "10", "10" },
                           { "15", nullptr },
                           { "20", "20" },
                           { "Off", "OFF" } });
        case P::scLowQ:
        case P::scHighQ: return qScale();
        case P::attack:
            return read (T::attackValue,
                         { { "0.5", "0.5" },
                           { "1", "1" },
                           { "2", "2" },
                           { "3", nullptr },
                           { "5", "5" },
                           { "10", "10" },
                           { "20", "20" },
                           { "30", nullptr },
                           { "40", "40" } });
        case P::release:
            return read (T::releaseValue,
                         { { "0.075", "0.075" },
                           { "0.1", nullptr },
                           { "0.15", "0.15" },
                           { "0.2", nullptr },
                           { "0.3", "0.3" },
                           { "0.5", nullptr },
                           { "0.75", "0.75" },
                           { "1", nullptr },
                           { "1.5", "1.5" } });
        case P::threshold:
            // The label's minus sign is written as UTF-8 bytes, while the text to parse keeps the
            // plain hyphen. Each literal is split after the sign because a hex escape takes in
            // every hex digit that follows: "\x9248" would be read as a single escape.
            return read (T::thresholdValue,
                         { { "-48",
                             "\xe2\x88\x92"
                             "48" },
                           { "-42", nullptr },
                           { "-36",
                             "\xe2\x88\x92"
                             "36" },
                           { "-30", nullptr },
                           { "-24",
                             "\xe2\x88\x92"
                             "24" },
                           { "-18", nullptr },
                           { "-12",
                             "\xe2\x88\x92"
                             "12" },
                           { "-6", nullptr },
                           { "0", "0" } });
        case P::ratio:
            // Infinity is looked up by the ASCII text "oo:1" and printed as its sign.
            return read (T::ratioValue,
                         { { "2", "2" },
                           { "4", "4" },
                           { "8", "8" },
                           { "10", "10" },
                           { "12", "12" },
                           { "20", "20" },
                           { "oo:1", "\xe2\x88\x9e" } });
        case P::makeUpGain:
            return read (T::makeUpValue,
                         { { "0", "0" },
                           { "3", nullptr },
                           { "6", "6" },
                           { "9", nullptr },
                           { "12", "12" },
                           { "15", nullptr },
                           { "18", "18" },
                           { "21", nullptr },
                           { "24", "24" },
                           { "27", nullptr },
                           { "30", "30" },
                           { "33", nullptr },
                           { "36", "36" } });
        case P::scLink: return percent ("0", "50", "100");
        case P::knee: return percent ("SOFT", "", "HARD");
        // The middle label keeps a figure on this scale, so scaleUnit still gives it "%"; the knee
        // scale, with words only, gets none.
        case P::mix: return percent ("DRY", "50", "WET");
        default: return {};
    }
}

juce::String scaleUnit (int parameterIndex)
{
    using Kind = Quill::CorvaneParameterInfo::Kind;
    // One label with a digit is enough. A parameter without a scale has no marks, so it ends up
    // with an empty unit as well.
    bool figures = false;
    for (const auto& mark : scaleMarks (parameterIndex))
        figures = figures || mark.label.containsAnyOf ("0123456789");
    // The index is used unchecked and before the early return, so it must be a valid parameter
    // even when there is no scale.
    const auto& info = Quill::corvaneParameters[(size_t) parameterIndex];
    if (! figures || info.kind == Kind::choice)
        return {};
    if (info.kind == Kind::percent)
        return "%";
    // The reading at half turn stands for the whole scale; a text that changed its unit along the
    // way would be represented by the one found there.
    const auto text = info.toText (0.5f); // a number, then the unit after a space
    // "12 dB" gives "dB". The check for a space is needed because fromLastOccurrenceOf returns the
    // whole string when it finds none, which would make a bare number its own unit.
    return text.containsChar (' ') ? text.fromLastOccurrenceOf (" ", false, false) : juce::String();
}
} // namespace Artwork
