#include "hosted_vst3.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <string>

// What a host saves and loads, and the order of calls over an instance's life.
namespace
{
using namespace Vst3Host;

constexpr Vst::ParamID bypassId = 1652125811u;
constexpr Vst::ParamID thresholdId = 458490955u;

// The controller keeps no state of its own and may say so: hosts take kNotImplemented for
// "nothing to save or load".
bool accepted (tresult result)
{
    return result == kResultOk || result == kNotImplemented;
}

std::string bytesOf (MemoryStream& stream)
{
    return { stream.getData(), (size_t) stream.getSize() };
}

struct SavedState
{
    std::string component;
    std::string controller;
};

SavedState save (Plugin& plugin)
{
    MemoryStream component;
    MemoryStream controller;
    EXPECT_EQ (plugin.component->getState (&component), kResultOk);
    EXPECT_TRUE (accepted (plugin.controller->getState (&controller)));
    return { bytesOf (component), bytesOf (controller) };
}

// Loads as a host does: the component, then the controller the component's state and its own.
void load (Plugin& plugin, const SavedState& state)
{
    MemoryStream component;
    component.write ((void*) state.component.data(), (int32) state.component.size(), nullptr);
    component.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ (plugin.component->setState (&component), kResultOk);
    component.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_TRUE (accepted (plugin.controller->setComponentState (&component)));
    MemoryStream controller;
    controller.write ((void*) state.controller.data(), (int32) state.controller.size(), nullptr);
    controller.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_TRUE (accepted (plugin.controller->setState (&controller)));
}

// A parameter set as a host does while processing: a point in a block, told the controller too.
void setThroughProcess (Plugin& plugin, Processing& processing, Vst::ParamID id, double value)
{
    ParameterChanges changes;
    changes.add (id, 0, value);
    plugin.controller->setParamNormalized (id, value);
    EXPECT_EQ (processing.run (64, &changes), kResultOk);
}
} // namespace

TEST (Vst3State, BypassComesBackThroughTheState)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    ASSERT_EQ (plugin.start (48000.0, 64), kResultOk);
    auto processing = std::make_unique<Processing> (plugin, Vst::kSample32, 64);
    setThroughProcess (plugin, *processing, bypassId, 1.0);
    const auto saved = save (plugin);
    setThroughProcess (plugin, *processing, bypassId, 0.0);
    ASSERT_DOUBLE_EQ (plugin.controller->getParamNormalized (bypassId), 0.0);
    load (plugin, saved);
    EXPECT_DOUBLE_EQ (plugin.controller->getParamNormalized (bypassId), 1.0) << "controller";
    // The component is bypassed too: what it saves says so, loaded into a fresh instance.
    Plugin fresh;
    ASSERT_TRUE (fresh.ok());
    load (fresh, save (plugin));
    EXPECT_DOUBLE_EQ (fresh.controller->getParamNormalized (bypassId), 1.0) << "component";
    plugin.stop();
}

// A host compares a saved state with the one it restored to decide whether a project changed.
TEST (Vst3State, SavingRightAfterARestoreGivesTheSameBytes)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    ASSERT_EQ (plugin.start (48000.0, 64), kResultOk);
    Processing processing (plugin, Vst::kSample32, 64);
    setThroughProcess (plugin, processing, thresholdId, 0.3);
    const auto saved = save (plugin);
    plugin.stop();

    Plugin other;
    ASSERT_TRUE (other.ok());
    load (other, saved);
    const auto again = save (other);
    EXPECT_EQ (again.component, saved.component);
    EXPECT_EQ (again.controller, saved.controller);
}

TEST (Vst3Lifecycle, TerminateThenInitialiseAgain)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ (plugin.controller->terminate(), kResultOk);
        ASSERT_EQ (plugin.component->terminate(), kResultOk);
        ASSERT_EQ (plugin.component->initialize (&hostApplication()), kResultOk);
        ASSERT_EQ (plugin.controller->initialize (&hostApplication()), kResultOk);
    }
    ASSERT_EQ (plugin.start (44100.0, 128), kResultOk);
    Processing processing (plugin, Vst::kSample32, 128);
    EXPECT_EQ (processing.run (128), kResultOk);
    EXPECT_EQ (processing.outputFault (128), "");
    plugin.stop();
}

TEST (Vst3Lifecycle, RepeatedSetupActivateAndProcessInBothPrecisions)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    for (int round = 0; round < 3; ++round)
        for (const auto precision : { Vst::kSample32, Vst::kSample64 })
        {
            SCOPED_TRACE (testing::Message() << "round " << round << (precision == Vst::kSample32 ? ", 32" : ", 64"));
            ASSERT_EQ (plugin.processor->canProcessSampleSize (precision), kResultTrue);
            ASSERT_EQ (plugin.start (round == 1 ? 96000.0 : 48000.0, 256, precision), kResultOk);
            Processing processing (plugin, precision, 256);
            for (int block = 0; block < 4; ++block)
            {
                ASSERT_EQ (processing.run (256), kResultOk);
                ASSERT_EQ (processing.outputFault (256), "");
            }
            EXPECT_EQ (plugin.processor->setProcessing (false), kResultOk);
            EXPECT_EQ (plugin.processor->setProcessing (true), kResultOk);
            EXPECT_EQ (processing.run (256), kResultOk);
            plugin.stop();
        }
}
