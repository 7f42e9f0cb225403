/*
 * Holds the compressor's factory programs as a compile-time table and publishes them as
 * corvanePresets. Each row spells its settings out by name; withValues passes them through
 * normalisedValues, which gives an array looked up by parameter index, and pairs that with the
 * row's number and name. Two static assertions guard the table: one ties each row's number to its
 * place, the other ties program 0 to the parameter defaults. All of it is evaluated while
 * compiling, so no code runs at start-up to fill the list.
 */
#include "corvane_presets.h"

namespace Quill
{
namespace
{
    using enum ProgramValues::OnOff;

    // The readable form of a program, used only inside this file. Designated initialisers must
    // follow the order in which the settings struct declares its members. A setting left out would
    // take its default or zero without an error, so a new setting has to be added to each row by
    // hand.
    struct ProgramRow
    {
        // Must equal the row's place, counted from 0. Hosts select a program by number, so a new
        // one belongs at the end, where it leaves the existing numbers alone.
        int index;
        const char* name;
        // The fractions are normalised positions from 0 to 1, not decibels or milliseconds: a mix
        // of 0.483111f is about 48 percent of that parameter's travel. Switches and modes are
        // given as enumerators, and normalisedValues turns them into numbers.
        CorvaneProgramSettings settings;
    };

    // Programs 12 "Lead Vocal DeEsser" and 14 "Lead Vocal" are identical on purpose, not a
    // copying slip: the product's program list has the same values under both names.
    // clang-format off
    constexpr ProgramRow programs[] {
        { 0, "Default",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.5f,
            .release = 0.5f, .threshold = 1, .ratio = 0, .knee = 0.5f, .makeUpGain = 0, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 1, "Corvane - Smooth Bass",
          { .power = on, .scLowFreq = 0.389588f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::rms, .scListen = off, .scLink = 1, .extSc = off, .attack = 1, .release = 0.626335f,
            .threshold = 0.668025f, .ratio = 0.030739f, .knee = 0, .makeUpGain = 0.154531f, .mix = 0.483111f,
            .meterSwitch = MeterMode::gainReduction } },
        { 2, "Corvane - Bass Ducker SC",
          { .power = on, .scLowFreq = 0.38304f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = on,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 0, .extSc = on, .attack = 0,
            .release = 0.449688f, .threshold = 0.720639f, .ratio = 0.190767f, .knee = 1, .makeUpGain = 0.12767f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 3, "Corvane - Drums",
          { .power = on, .scLowFreq = 0.392514f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::vintage, .scListen = off, .scLink = 0.83892f, .extSc = off, .attack = 0.898409f,
            .release = 0.130483f, .threshold = 0.546293f, .ratio = 0.174517f, .knee = 1, .makeUpGain = 0.103139f,
            .mix = 1, .meterSwitch = MeterMode::gainReduction } },
        { 4, "Corvane - Drums Parallel",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::vintage, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.742727f,
            .release = 0.074759f, .threshold = 0.379801f, .ratio = 0.187216f, .knee = 1, .makeUpGain = 0.101051f,
            .mix = 1, .meterSwitch = MeterMode::gainReduction } },
        { 5, "Corvane - Punchy Kick",
          { .power = on, .scLowFreq = 0.856818f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::peak, .scListen = off, .scLink = 1, .extSc = off, .attack = 1, .release = 0,
            .threshold = 0, .ratio = 1, .knee = 1, .makeUpGain = 0.103409f, .mix = 0.48625f,
            .meterSwitch = MeterMode::gainReduction } },
        { 6, "Corvane - Overhead Attacker",
          { .power = on, .scLowFreq = 0.850455f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::vintage, .scListen = off, .scLink = 0.71152f, .extSc = off, .attack = 0.677372f,
            .release = 0.121392f, .threshold = 0.300241f, .ratio = 0.339858f, .knee = 1, .makeUpGain = 0.181861f,
            .mix = 0.484361f, .meterSwitch = MeterMode::gainReduction } },
        { 7, "Corvane - Vocal Tamer",
          { .power = on, .scLowFreq = 0.418651f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = off, .attack = 0, .release = 0,
            .threshold = 0.618324f, .ratio = 0.185739f, .knee = 1, .makeUpGain = 0.192202f, .mix = 0.495739f,
            .meterSwitch = MeterMode::gainReduction } },
        { 8, "Corvane - Vocal Smooth",
          { .power = on, .scLowFreq = 0.408935f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::peak, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.268196f,
            .release = 0.622315f, .threshold = 0.728068f, .ratio = 0.182557f, .knee = 0, .makeUpGain = 0.205511f,
            .mix = 0.494602f, .meterSwitch = MeterMode::gainReduction } },
        { 9, "Corvane - Wide Band DeEsser",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 0.375511f, .scHighQ = 0.909389f, .scFilterInvert = on,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = off, .attack = 0, .release = 0,
            .threshold = 0.42608f, .ratio = 0.335668f, .knee = 1, .makeUpGain = 0, .mix = 0.483821f,
            .meterSwitch = MeterMode::in } },
        { 10, "Corvane - Kick Parallel",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::vintage, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.745f,
            .release = 0.02f, .threshold = 0.39f, .ratio = 0.19f, .knee = 1, .makeUpGain = 0.115f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 11, "Corvane - 808 Comp SC",
          { .power = on, .scLowFreq = 0.395f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = on,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = on, .attack = 0, .release = 0.085f,
            .threshold = 0.56f, .ratio = 0.25f, .knee = 1, .makeUpGain = 0.095f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 12, "Corvane - Lead Vocal DeEsser",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 0.3f, .scHighQ = 1, .scFilterInvert = on,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.411097f,
            .release = 0, .threshold = 0.165001f, .ratio = 0.1f, .knee = 1, .makeUpGain = 0.05f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 13, "Corvane - Vocal Parallel",
          { .power = on, .scLowFreq = 0.48f, .scLowQ = 0, .scHighFreq = 1, .scHighQ = 0, .scFilterInvert = off,
            .detector = DetectorMode::vintage, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.415f, .release = 0,
            .threshold = 0.310001f, .ratio = 0.18f, .knee = 0, .makeUpGain = 0.255f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
        { 14, "Corvane - Lead Vocal",
          { .power = on, .scLowFreq = 0, .scLowQ = 0, .scHighFreq = 0.3f, .scHighQ = 1, .scFilterInvert = on,
            .detector = DetectorMode::hilbert, .scListen = off, .scLink = 1, .extSc = off, .attack = 0.411097f,
            .release = 0, .threshold = 0.165001f, .ratio = 0.1f, .knee = 1, .makeUpGain = 0.05f, .mix = 1,
            .meterSwitch = MeterMode::gainReduction } },
    };
    // clang-format on

    constexpr bool inProgramOrder()
    {
        // Swapping the rows numbered 3 and 4 would put 4 at place 3 and fail there. A repeated or
        // skipped number fails too, at the first place that no longer matches.
        for (std::size_t p = 0; p < std::size (programs); ++p)
            if (programs[p].index != (int) p)
                return false;
        return true;
    }
    static_assert (inProgramOrder(), "the host numbers programs by their place in the list");

    constexpr bool defaultProgramHoldsTheDefaults()
    {
        const auto values = normalisedValues (programs[0].settings);
        // Values are looked up by each parameter's own index, so the order of the parameter rows
        // does not matter. The comparison is exact: a default whose position differs by even one
        // bit from row 0's value counts as a mismatch.
        for (const auto& row : corvaneParameterRows)
            if (values[(std::size_t) row.index] != ProgramValues::defaultPosition (row))
                return false;
        return true;
    }
    // Changing a parameter's default means changing row 0 with it: with mix at 1 there, a default
    // position of 0.5 would stop the build. The other programs are not tied to the defaults and
    // keep their own numbers.
    static_assert (defaultProgramHoldsTheDefaults(), "\"Default\" is every parameter at its default");

    constexpr std::array<CorvanePresetInfo, std::size (programs)> withValues()
    {
        std::array<CorvanePresetInfo, std::size (programs)> presets {};
        // The braces fill number, name and values in that order, so they depend on the member
        // order of CorvanePresetInfo. Place p in the table stays place p in the result, so the
        // order check holds for the published list too.
        for (std::size_t p = 0; p < presets.size(); ++p)
            presets[p] = { programs[p].index, programs[p].name, normalisedValues (programs[p].settings) };
        return presets;
    }
} // namespace

// With constinit the build fails if the list cannot be filled at compile time, so code running
// during static initialisation can already read it. The 15 is written out: a sixteenth row makes
// withValues return a longer array type, and this line will not compile until the number is
// raised.
constinit const std::array<CorvanePresetInfo, 15> corvanePresets = withValues();
} // namespace Quill
