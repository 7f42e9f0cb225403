/*
 * Holds the fixed description of the compressor's parameters and turns a row's choice names into a
 * list. The kind of a row decides which of its other fields mean anything: a choice row has names
 * and a default that counts as a choice index, an own-text row has a pair of conversion functions,
 * and a percent row has neither. The function pointers of choice and percent rows stay null, so
 * the kind has to be looked at before either is called.
 */
#include "parameter_table.h"

#include "parameter_texts.h"

namespace Quill
{
using Kind = CorvaneParameterInfo::Kind;
namespace T = ParameterTexts;

// The choices of "Detector" and "Meter Switch" are in the order of DetectorMode and
// MeterMode (detector_and_meter_modes.h): the DSP takes a choice's index as its mode.
// clang-format off
const std::array<CorvaneParameterInfo, CorvaneParam::count> corvaneParameters { {
    { CorvaneParam::power,          "Power",            Kind::choice,  1.0f, { "Off", "On" } },
    { CorvaneParam::scLowFreq,      "SC Low Freq",      Kind::ownText, 0.0f, {}, T::lowFreqText, T::lowFreqValue },
    { CorvaneParam::scLowQ,         "SC Low Q",         Kind::ownText, 0.0f, {}, T::qText, T::qValue },
    { CorvaneParam::scHighFreq,     "SC High Freq",     Kind::ownText, 1.0f, {}, T::highFreqText, T::highFreqValue },
    { CorvaneParam::scHighQ,        "SC High Q",        Kind::ownText, 0.0f, {}, T::qText, T::qValue },
    { CorvaneParam::scFilterInvert, "SC Filter invert", Kind::choice,  0.0f, { "Off", "On" } },
    { CorvaneParam::detector,       "Detector",         Kind::choice,  0.0f, { "Hilbert", "Peak", "Vintage", "RMS" } },
    { CorvaneParam::scListen,       "SC Listen",        Kind::choice,  0.0f, { "Off", "On" } },
    { CorvaneParam::scLink,         "SC Link",          Kind::percent, 1.0f },
    { CorvaneParam::extSc,          "Ext SC",           Kind::choice,  0.0f, { "Off", "On" } },
    { CorvaneParam::attack,         "Attack",           Kind::ownText, 0.5f, {}, T::attackText, T::attackValue },
    { CorvaneParam::release,        "Release",          Kind::ownText, 0.5f, {}, T::releaseText, T::releaseValue },
    { CorvaneParam::threshold,      "Threshold",        Kind::ownText, 1.0f, {}, T::thresholdText, T::thresholdValue },
    { CorvaneParam::ratio,          "Ratio",            Kind::ownText, 0.0f, {}, T::ratioText, T::ratioValue },
    { CorvaneParam::knee,           "Knee",             Kind::percent, 0.5f },
    { CorvaneParam::makeUpGain,     "MkUp Gain",        Kind::ownText, 0.0f, {}, T::makeUpText, T::makeUpValue },
    { CorvaneParam::mix,            "Mix",              Kind::percent, 1.0f },
    { CorvaneParam::meterSwitch,    "Meter Switch",     Kind::choice,  2.0f, { "In", "Out", "GR" } },
} };
// clang-format on

juce::StringArray CorvaneParameterInfo::choiceList() const
{
    juce::StringArray list;
    // The array has four slots and a row fills them from the front, the rest being null. "Meter
    // Switch" fills three, so its list is In, Out, GR and its default of 2 picks GR. Skipping the
    // nulls leaves each name at its own index; a row without choices gives an empty list.
    for (const char* choice : choices)
        if (choice != nullptr)
            list.add (choice);
    return list;
}
} // namespace Quill
