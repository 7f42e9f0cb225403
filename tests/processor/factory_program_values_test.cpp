// The factory programs are written by parameter name and choice text; hosts store and
// compare the values as single-precision numbers. These are the bits of every stored value
// as the programs shipped (rows of numbers, choices as fractions), so that rewriting the
// table can change nothing.
#include "corvane_presets.h"
#include "parameter_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

namespace
{
// clang-format off
constexpr uint32_t shippedBits[15][18] {
    // 0 Default
    { 0x3f800000, 0x00000000, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x3f800000,
      0x00000000, 0x3f000000, 0x3f000000, 0x3f800000, 0x00000000, 0x3f000000, 0x00000000, 0x3f800000, 0x3f800000 },
    // 1 Corvane - Smooth Bass
    { 0x3f800000, 0x3ec77814, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000, 0x00000000, 0x3f800000,
      0x00000000, 0x3f800000, 0x3f20577e, 0x3f2b03b0, 0x3cfbd05b, 0x00000000, 0x3e1e3d60, 0x3ef75a53, 0x3f800000 },
    // 2 Corvane - Bass Ducker SC
    { 0x3f800000, 0x3ec41dd2, 0x00000000, 0x3f800000, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x00000000,
      0x3f800000, 0x00000000, 0x3ee63d81, 0x3f387bcc, 0x3e43586d, 0x3f800000, 0x3e02bbed, 0x3f800000, 0x3f800000 },
    // 3 Corvane - Drums
    { 0x3f800000, 0x3ec8f798, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f2aaab0, 0x00000000, 0x3f56c376,
      0x00000000, 0x3f65fe22, 0x3e059d56, 0x3f0bd9dc, 0x3e32b496, 0x3f800000, 0x3dd33a8a, 0x3f800000, 0x3f800000 },
    // 4 Corvane - Drums Parallel
    { 0x3f800000, 0x00000000, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f2aaab0, 0x00000000, 0x3f800000,
      0x00000000, 0x3f3e235b, 0x3d991b3f, 0x3ec27547, 0x3e3fb58d, 0x3f800000, 0x3dcef3d4, 0x3f800000, 0x3f800000 },
    // 5 Corvane - Punchy Kick
    { 0x3f800000, 0x3f5b586d, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3eaaaa9f, 0x00000000, 0x3f800000,
      0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000, 0x3f800000, 0x3dd3c819, 0x3ef8f5c3, 0x3f800000 },
    // 6 Corvane - Overhead Attacker
    { 0x3f800000, 0x3f59b76b, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f2aaab0, 0x00000000, 0x3f36262d,
      0x00000000, 0x3f2d6840, 0x3df89c5e, 0x3e99b930, 0x3eae01de, 0x3f800000, 0x3e3a39c5, 0x3ef7fe2a, 0x3f800000 },
    // 7 Corvane - Vocal Tamer
    { 0x3f800000, 0x3ed6596d, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x3f800000,
      0x00000000, 0x00000000, 0x00000000, 0x3f1e4a7b, 0x3e3e325d, 0x3f800000, 0x3e44d09a, 0x3efdd181, 0x3f800000 },
    // 8 Corvane - Vocal Smooth
    { 0x3f800000, 0x3ed15fee, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3eaaaa9f, 0x00000000, 0x3f800000,
      0x00000000, 0x3e8950fc, 0x3f1f5009, 0x3f3a62aa, 0x3e3af039, 0x00000000, 0x3e52717a, 0x3efd3c79, 0x3f800000 },
    // 9 Corvane - Wide Band DeEsser
    { 0x3f800000, 0x00000000, 0x00000000, 0x3ec042fa, 0x3f68cdb8, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000,
      0x00000000, 0x00000000, 0x00000000, 0x3eda2728, 0x3eabdcad, 0x3f800000, 0x00000000, 0x3ef7b763, 0x00000000 },
    // 10 Corvane - Kick Parallel
    { 0x3f800000, 0x00000000, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f2aaab0, 0x00000000, 0x3f800000,
      0x00000000, 0x3f3eb852, 0x3ca3d70a, 0x3ec7ae14, 0x3e428f5c, 0x3f800000, 0x3deb851f, 0x3f800000, 0x3f800000 },
    // 11 Corvane - 808 Comp SC
    { 0x3f800000, 0x3eca3d71, 0x00000000, 0x3f800000, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000,
      0x3f800000, 0x00000000, 0x3dae147b, 0x3f0f5c29, 0x3e800000, 0x3f800000, 0x3dc28f5c, 0x3f800000, 0x3f800000 },
    // 12 Corvane - Lead Vocal DeEsser
    { 0x3f800000, 0x00000000, 0x00000000, 0x3e99999a, 0x3f800000, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000,
      0x00000000, 0x3ed27b4e, 0x00000000, 0x3e28f606, 0x3dcccccd, 0x3f800000, 0x3d4ccccd, 0x3f800000, 0x3f800000 },
    // 13 Corvane - Vocal Parallel
    { 0x3f800000, 0x3ef5c28f, 0x00000000, 0x3f800000, 0x00000000, 0x00000000, 0x3f2aaab0, 0x00000000, 0x3f800000,
      0x00000000, 0x3ed47ae1, 0x00000000, 0x3e9eb873, 0x3e3851ec, 0x00000000, 0x3e828f5c, 0x3f800000, 0x3f800000 },
    // 14 Corvane - Lead Vocal
    { 0x3f800000, 0x00000000, 0x00000000, 0x3e99999a, 0x3f800000, 0x3f800000, 0x00000000, 0x00000000, 0x3f800000,
      0x00000000, 0x3ed27b4e, 0x00000000, 0x3e28f606, 0x3dcccccd, 0x3f800000, 0x3d4ccccd, 0x3f800000, 0x3f800000 },
};
// clang-format on
} // namespace

TEST (FactoryProgramValues, EveryStoredValueIsBitIdenticalToTheShippedOne)
{
    ASSERT_EQ (Quill::corvanePresets.size(), std::size (shippedBits));
    for (size_t p = 0; p < Quill::corvanePresets.size(); ++p)
    {
        const auto& preset = Quill::corvanePresets[p];
        EXPECT_EQ (preset.index, (int) p);
        for (size_t k = 0; k < preset.values.size(); ++k)
            EXPECT_EQ (std::bit_cast<uint32_t> (preset.values[k]), shippedBits[p][k])
                << preset.name << ", " << Quill::corvaneParameters[k].name << " = " << preset.values[k];
    }
}

// The DSP's modes are the choices' indexes: the enumerations follow the choice texts.
TEST (FactoryProgramValues, ModesFollowTheChoiceTexts)
{
    namespace P = Quill::CorvaneParam;
    const auto& detector = Quill::corvaneParameters[P::detector].choices;
    EXPECT_EQ (std::string_view (detector[Quill::DetectorMode::hilbert]), "Hilbert");
    EXPECT_EQ (std::string_view (detector[Quill::DetectorMode::peak]), "Peak");
    EXPECT_EQ (std::string_view (detector[Quill::DetectorMode::vintage]), "Vintage");
    EXPECT_EQ (std::string_view (detector[Quill::DetectorMode::rms]), "RMS");
    const auto& meter = Quill::corvaneParameters[P::meterSwitch].choices;
    EXPECT_EQ (std::string_view (meter[Quill::MeterMode::in]), "In");
    EXPECT_EQ (std::string_view (meter[Quill::MeterMode::out]), "Out");
    EXPECT_EQ (std::string_view (meter[Quill::MeterMode::gainReduction]), "GR");
    EXPECT_EQ (Quill::corvaneParameterRows[P::detector].largestValue() + 1, Quill::DetectorMode::count);
    EXPECT_EQ (Quill::corvaneParameterRows[P::meterSwitch].largestValue() + 1, Quill::MeterMode::count);
}
