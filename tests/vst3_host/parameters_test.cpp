/*
 * Compares what the controller reports with fixed tables of parameters and preset names, in the
 * order it reports them. Each test builds its own Plugin, so values start from a fresh instance,
 * and reads parameters through infoAt. One test checks exact rows, another checks general rules
 * that would still hold if the table were changed, and the last follows the program list from the
 * root unit to its names and back to the program parameter.
 */
#include "hosted_vst3.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// What a host shows and automates of each parameter. Saved projects keep their automation
// by these IDs: they must never change between releases.
namespace
{
using namespace Vst3Host;
using Flags = Vst::ParameterInfo::ParameterFlags;

// One expected parameter. The default is normalised, from 0 to 1, and a step count of n means n +
// 1 values, with 0 for a continuous parameter: Detector's 3 gives four choices, and Meter Switch's
// default of 1.0 is the last of its three.
struct ParameterRow
{
    Vst::ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    double defaultValue;
    int32 flags;
};

constexpr int32 automatable = Flags::kCanAutomate;
constexpr int32 bypass = Flags::kCanAutomate | Flags::kIsBypass;
// The host finds the preset selector by this flag, and it can be automated like an ordinary
// parameter.
constexpr int32 program = Flags::kCanAutomate | Flags::kIsProgramChange;
// The plug-in writes this value and the host just shows it, so it must not be automatable as well.
constexpr int32 meter = Flags::kIsReadOnly;

// The row number is the parameter index. Program has to stay last, because the preset test fetches
// it as the parameter at count - 1.
const ParameterRow parameterTable[] = {
    { 77306085u, "Power", "", 1, 1.0, automatable },
    { 1368301524u, "SC Low Freq", "", 0, 0.0, automatable },
    { 1094800533u, "SC Low Q", "", 0, 0.0, automatable },
    { 1245346918u, "SC High Freq", "", 0, 1.0, automatable },
    { 1606095171u, "SC High Q", "", 0, 0.0, automatable },
    { 1533249422u, "SC Filter invert", "", 1, 0.0, automatable },
    { 1112898534u, "Detector", "", 3, 0.0, automatable },
    { 1720982967u, "SC Listen", "", 1, 0.0, automatable },
    { 450952170u, "SC Link", "", 0, 1.0, automatable },
    { 2089723087u, "Ext SC", "", 1, 0.0, automatable },
    { 1971575400u, "Attack", "", 0, 0.5, automatable },
    { 607764455u, "Release", "", 0, 0.5, automatable },
    { 458490955u, "Threshold", "", 0, 1.0, automatable },
    { 78733291u, "Ratio", "", 0, 0.0, automatable },
    { 2343267u, "Knee", "", 0, 0.5, automatable },
    { 1428702822u, "MkUp Gain", "", 0, 0.0, automatable },
    { 77372u, "Mix", "", 0, 1.0, automatable },
    { 845043691u, "Meter Switch", "", 2, 1.0, automatable },
    { 544865042u, "Gain Reduction", "", 0, 0.0, meter },
    { 1652125811u, "Bypass", "", 1, 0.0, bypass },
    { 1886548852u, "Program", "", 14, 0.0, program },
};

// The position is the program index, so reordering the names would make a saved program value
// select another preset. Fifteen names match the 14 steps of the Program row.
const char* const factoryPresets[] = {
    "Default",
    "Corvane - Smooth Bass",
    "Corvane - Bass Ducker SC",
    "Corvane - Drums",
    "Corvane - Drums Parallel",
    "Corvane - Punchy Kick",
    "Corvane - Overhead Attacker",
    "Corvane - Vocal Tamer",
    "Corvane - Vocal Smooth",
    "Corvane - Wide Band DeEsser",
    "Corvane - Kick Parallel",
    "Corvane - 808 Comp SC",
    "Corvane - Lead Vocal DeEsser",
    "Corvane - Vocal Parallel",
    "Corvane - Lead Vocal",
};
// The same number as the Program parameter's ID: the list and the parameter that selects from it
// share one ID, and the preset test checks both.
constexpr Vst::ProgramListID presetListId = 1886548852;

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. After a
// failure the caller gets whatever the controller left in the zeroed structure.
Vst::ParameterInfo infoAt (Vst::IEditController& controller, int32 index)
{
    Vst::ParameterInfo info {};
    EXPECT_EQ (controller.getParameterInfo (index, info), kResultOk);
    return info;
}
} // namespace

TEST (Vst3Parameters, EveryParameterMatchesTheTable)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    // Stops before the loop if the counts differ, since the loop indexes the table up to the
    // controller's count.
    ASSERT_EQ (plugin.controller->getParameterCount(), (int32) std::size (parameterTable));
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        const auto info = infoAt (*plugin.controller, i);
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.title);
        EXPECT_EQ (info.id, row.id);
        EXPECT_EQ (toUtf8 (info.title), row.title);
        EXPECT_EQ (toUtf8 (info.units), row.units);
        EXPECT_EQ (info.stepCount, row.stepCount);
        EXPECT_DOUBLE_EQ (info.defaultNormalizedValue, row.defaultValue);
        EXPECT_EQ (info.flags, row.flags);
        EXPECT_EQ (info.unitId, Vst::kRootUnitId);
        // The current value, not the declared default: the controller has already been given the
        // component's state, and a fresh instance must still stand at its defaults.
        EXPECT_DOUBLE_EQ (plugin.controller->getParamNormalized (info.id), row.defaultValue);
    }
}

// What hosts rely on whatever the table says.
TEST (Vst3Parameters, IdsAndFlagsKeepHostsRules)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    std::set<Vst::ParamID> ids;
    int bypasses = 0;
    int programChanges = 0;
    for (int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        const auto info = infoAt (*plugin.controller, i);
        SCOPED_TRACE (toUtf8 (info.title));
        // The insertion reports false in its second member when the ID is already in the set.
        EXPECT_TRUE (ids.insert (info.id).second) << "ID used twice";
        EXPECT_LT (info.id, 0x80000000u) << "IDs with the top bit set are the host's";
        EXPECT_GE (info.defaultNormalizedValue, 0.0);
        EXPECT_LE (info.defaultNormalizedValue, 1.0);
        EXPECT_GE (info.stepCount, 0);
        EXPECT_FALSE ((info.flags & Flags::kCanAutomate) && (info.flags & Flags::kIsReadOnly));
        // The comparison adds 0 or 1, so these are counts of parameters and not sums of flag bits.
        bypasses += (info.flags & Flags::kIsBypass) != 0;
        programChanges += (info.flags & Flags::kIsProgramChange) != 0;
    }
    EXPECT_EQ (bypasses, 1);
    EXPECT_EQ (programChanges, 1);
}

TEST (Vst3Parameters, FactoryPresetsAreTheRootUnitsProgramList)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    void* found = nullptr;
    // Success hands over a reference, which the release at the end of the test gives back.
    ASSERT_EQ (plugin.controller->queryInterface (Vst::IUnitInfo::iid, &found), kResultOk);
    auto* units = static_cast<Vst::IUnitInfo*> (found);

    ASSERT_EQ (units->getUnitCount(), 1);
    Vst::UnitInfo root {};
    ASSERT_EQ (units->getUnitInfo (0, root), kResultOk);
    EXPECT_EQ (root.id, Vst::kRootUnitId);
    EXPECT_EQ (root.parentUnitId, Vst::kNoParentUnitId);
    EXPECT_EQ (root.programListId, presetListId);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.id, presetListId);
    EXPECT_EQ (toUtf8 (list.name), "Factory Presets");
    // The count must match before the names are compared, as the loop indexes the array with it.
    ASSERT_EQ (list.programCount, (int32) std::size (factoryPresets));
    for (int32 i = 0; i < list.programCount; ++i)
    {
        Vst::String128 name {};
        EXPECT_EQ (units->getProgramName (list.id, i, name), kResultOk);
        EXPECT_EQ (toUtf8 (name), factoryPresets[i]);
    }
    // The program-change parameter steps through exactly this list.
    const auto programParameter = infoAt (*plugin.controller, plugin.controller->getParameterCount() - 1);
    EXPECT_EQ (programParameter.id, (Vst::ParamID) presetListId);
    // Steps are the gaps between values: 15 presets need 14 steps.
    EXPECT_EQ (programParameter.stepCount, list.programCount - 1);
    units->release();
}
