#pragma once

#include "detector_and_meter_modes.h"
#include "parameter_rows.h"

#include <array>
#include <cstddef>

namespace Quill
{
struct CorvanePresetInfo
{
    int index;
    const char* name;
    std::array<float, CorvaneParam::count> values; // normalised, by parameter index
};

// The factory programs, in program order.
extern const std::array<CorvanePresetInfo, 15> corvanePresets;

// One program's settings, by parameter name. Every member must be given: none of these
// types can be left out of an initialiser.
namespace ProgramValues
{
    enum class OnOff
    {
        off,
        on
    };

    // A float parameter's normalised position, 0 to 1.
    struct Position
    {
        constexpr Position (float v)
            : normalised (v)
        {
        }
        float normalised;
    };

    // The programs were first stored with choice fractions written to six decimals
    // (0.666667 for "Vintage"); they stay so, bit for bit, for hosts that compare them.
    constexpr float choiceFraction (int index, int count)
    {
        const double millionths = (double) index / (double) (count - 1) * 1e6;
        const auto whole = (long long) millionths; // not negative: truncation is the floor
        return (float) ((double) (whole + (millionths - (double) whole >= 0.5 ? 1 : 0)) / 1e6);
    }

    // A choice of the parameter with the given index, as its normalised value.
    template <int parameter, typename Choice>
    struct ChoiceOf
    {
        constexpr ChoiceOf (Choice c)
            : normalised (choiceFraction ((int) c, corvaneParameterRows[parameter].choiceCount()))
        {
        }
        float normalised;
    };

    template <int parameter>
    using Switch = ChoiceOf<parameter, OnOff>;
    using Detector = ChoiceOf<CorvaneParam::detector, DetectorMode::Value>;
    using Meter = ChoiceOf<CorvaneParam::meterSwitch, MeterMode::Value>;

    // The normalised value that a parameter's default stands for.
    constexpr float defaultPosition (const CorvaneParameterRow& row)
    {
        if (row.kind == CorvaneParameterRow::Kind::choice)
            return choiceFraction ((int) row.defaultValue, row.choiceCount());
        return row.defaultValue;
    }
} // namespace ProgramValues

struct CorvaneProgramSettings
{
    ProgramValues::Switch<CorvaneParam::power> power;
    ProgramValues::Position scLowFreq, scLowQ, scHighFreq, scHighQ;
    ProgramValues::Switch<CorvaneParam::scFilterInvert> scFilterInvert;
    ProgramValues::Detector detector;
    ProgramValues::Switch<CorvaneParam::scListen> scListen;
    ProgramValues::Position scLink;
    ProgramValues::Switch<CorvaneParam::extSc> extSc;
    ProgramValues::Position attack, release, threshold, ratio, knee, makeUpGain, mix;
    ProgramValues::Meter meterSwitch;
};

// The normalised values by parameter index, as the processor stores them.
constexpr std::array<float, CorvaneParam::count> normalisedValues (const CorvaneProgramSettings& s)
{
    namespace P = CorvaneParam;
    std::array<float, P::count> v {};
    v[P::power] = s.power.normalised;
    v[P::scLowFreq] = s.scLowFreq.normalised;
    v[P::scLowQ] = s.scLowQ.normalised;
    v[P::scHighFreq] = s.scHighFreq.normalised;
    v[P::scHighQ] = s.scHighQ.normalised;
    v[P::scFilterInvert] = s.scFilterInvert.normalised;
    v[P::detector] = s.detector.normalised;
    v[P::scListen] = s.scListen.normalised;
    v[P::scLink] = s.scLink.normalised;
    v[P::extSc] = s.extSc.normalised;
    v[P::attack] = s.attack.normalised;
    v[P::release] = s.release.normalised;
    v[P::threshold] = s.threshold.normalised;
    v[P::ratio] = s.ratio.normalised;
    v[P::knee] = s.knee.normalised;
    v[P::makeUpGain] = s.makeUpGain.normalised;
    v[P::mix] = s.mix.normalised;
    v[P::meterSwitch] = s.meterSwitch.normalised;
    return v;
}
} // namespace Quill
