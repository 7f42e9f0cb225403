#pragma once

#include "detector_and_meter_modes.h"
#include "parameter_index.h"
#include "parameter_mapping.h"

#include <array>
#include <cstddef>

namespace Quill
{
// What one input parameter is: its ID (which is also its name), its kind, its default,
// its choices, and for a float with texts of its own the physical value it stands for and
// the range its texts accept. The processor's table, the texts, the DSP's defaults and
// limits and the programs all read these rows, so a parameter changes in one place.
struct CorvaneParameterRow
{
    enum class Kind
    {
        choice,
        ownText, // a physical value in texts of its own
        percent  // 0 to 100 with " %"
    };

    int index;
    const char* name;
    Kind kind;
    float defaultValue; // normalised value, or the choice index for choices
    std::array<const char*, 4> choices {};
    double (*physical) (double) = nullptr; // plain value to the physical value
    double (*position) (double) = nullptr; // and back
    double lowest = 0.0, highest = 0.0;    // physical range that a text can set

    constexpr int choiceCount() const
    {
        int n = 0;
        for (const char* choice : choices)
            n += choice != nullptr ? 1 : 0;
        return n;
    }

    // The largest plain value that the DSP receives: the last choice's index, else 1.
    constexpr int largestValue() const { return kind == Kind::choice ? choiceCount() - 1 : 1; }
};

namespace ParameterRows
{
    using Kind = CorvaneParameterRow::Kind;
    namespace M = Mapping;
    namespace P = CorvaneParam;

    // clang-format off
    // The choices of "Detector" and "Meter Switch" are in the order of DetectorMode and
    // MeterMode: the DSP takes a choice's index as its mode.
    inline constexpr std::array<CorvaneParameterRow, P::count> rows { {
        { P::power,          "Power",            Kind::choice,  1.0f, { "Off", "On" } },
        { P::scLowFreq,      "SC Low Freq",      Kind::ownText, 0.0f, {}, M::lowCutFrequency, M::lowCutPosition, 20.0, 1000.0 },
        { P::scLowQ,         "SC Low Q",         Kind::ownText, 0.0f, {}, M::filterQ, M::filterQPosition, 0.7071067811865475, 1.4142135623730951 },
        { P::scHighFreq,     "SC High Freq",     Kind::ownText, 1.0f, {}, M::highCutFrequency, M::highCutPosition, 2500.0, 35000.0 },
        { P::scHighQ,        "SC High Q",        Kind::ownText, 0.0f, {}, M::filterQ, M::filterQPosition, 0.7071067811865475, 1.4142135623730951 },
        { P::scFilterInvert, "SC Filter invert", Kind::choice,  0.0f, { "Off", "On" } },
        { P::detector,       "Detector",         Kind::choice,  0.0f, { "Hilbert", "Peak", "Vintage", "RMS" } },
        { P::scListen,       "SC Listen",        Kind::choice,  0.0f, { "Off", "On" } },
        { P::scLink,         "SC Link",          Kind::percent, 1.0f },
        { P::extSc,          "Ext SC",           Kind::choice,  0.0f, { "Off", "On" } },
        { P::attack,         "Attack",           Kind::ownText, 0.5f, {}, M::attackMilliseconds, M::attackPosition, 0.5, 40.0 },
        { P::release,        "Release",          Kind::ownText, 0.5f, {}, M::releaseSeconds, M::releasePosition, 0.075, 1.5 },
        { P::threshold,      "Threshold",        Kind::ownText, 1.0f, {}, M::thresholdDb, M::thresholdPosition, -48.0, 0.0 },
        { P::ratio,          "Ratio",            Kind::ownText, 0.0f, {}, M::ratio, M::ratioPosition, COMPRATIOS.front(), COMPRATIOS.back() },
        { P::knee,           "Knee",             Kind::percent, 0.5f },
        { P::makeUpGain,     "MkUp Gain",        Kind::ownText, 0.0f, {}, M::makeUpDb, M::makeUpPosition, 0.0, 36.0 },
        { P::mix,            "Mix",              Kind::percent, 1.0f },
        { P::meterSwitch,    "Meter Switch",     Kind::choice,  2.0f, { "In", "Out", "GR" } },
    } };
    // clang-format on

    constexpr bool inIndexOrder()
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].index != (int) i)
                return false;
        return true;
    }
    static_assert (inIndexOrder(), "the host lists the parameters in index order");
    static_assert (rows[P::detector].choiceCount() == DetectorMode::count, "a detector mode for each choice");
    static_assert (rows[P::meterSwitch].choiceCount() == MeterMode::count, "a meter mode for each choice");
} // namespace ParameterRows

inline constexpr const std::array<CorvaneParameterRow, CorvaneParam::count>& corvaneParameterRows = ParameterRows::rows;
} // namespace Quill
