#include "audio_thread_watch.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <memory>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// The standalone application's audio callback, as its audio device calls it: JUCE's
// standalone holder, on a device of the test's own that hands the test the callback.
namespace
{
class TestDevice final : public juce::AudioIODevice
{
public:
    TestDevice()
        : juce::AudioIODevice ("Test device", "Test")
    {
    }
    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return { "Left", "Right" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256 }; }
    int getDefaultBufferSize() override { return 256; }
    // The requested rate and buffer size are ignored, since the device reports 48000 Hz and 256
    // frames whatever is asked. The channel masks are kept for the two getActive methods to hand
    // back. An empty string tells JUCE that opening succeeded.
    juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs, double, int) override
    {
        inputs = ins;
        outputs = outs;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // Prepares the callback before publishing it, so whoever finds `callback` set can call it
        // at once.
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }
    void stop() override
    {
        // Takes and clears the pointer in one step, so a second stop finds null and does not
        // notify again.
        if (auto* old = callback.exchange (nullptr))
            old->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };

private:
    juce::BigInteger inputs, outputs;
    bool opened = false;
};

class TestDeviceType final : public juce::AudioIODeviceType
{
public:
    TestDeviceType()
        : juce::AudioIODeviceType ("Test")
    {
    }
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Test device" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        // The caller owns the device; `made` only points at it and is valid until that owner
        // deletes it.
        made = new TestDevice;
        return made;
    }
    TestDevice* made = nullptr;
};
} // namespace

// JUCE 7.0.5's own per callback: the device manager's and the player's locks, the
// processor's callback lock, and the host meter's gesture with its listener locks.
// Any lock or allocation of ours adds to these.
constexpr int jucesLocksPerCallback = 7;
constexpr int jucesAllocationsPerCallback = 0;

TEST (StandaloneAudioThread, CallbackMakesNoSystemCallAndNoLockOrAllocationBeyondJucesOwn)
{
    juce::StandalonePluginHolder holder (nullptr, false);
    auto* type = new TestDeviceType;
    holder.deviceManager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (type));
    holder.deviceManager.setCurrentAudioDeviceType ("Test", true);
    ASSERT_NE (type->made, nullptr);
    auto* callback = type->made->callback.load();
    ASSERT_NE (callback, nullptr) << "the device was not started";

    std::vector<float> left (256), right (256), outLeft (256), outRight (256);
    for (size_t n = 0; n < left.size(); ++n)
        left[n] = right[n] = 0.5f * std::sin (0.03f * (float) n);
    const float* ins[] = { left.data(), right.data() };
    float* outs[] = { outLeft.data(), outRight.data() };
    const juce::AudioIODeviceCallbackContext context {};
    // Work done only on a first callback happens here, and the child forked later inherits its
    // result, so it stays out of the counts.
    callback->audioDeviceIOCallbackWithContext (ins, 2, outs, 2, 256, context); // outside the watch

    constexpr int callbacks = 20;
    const auto report = AudioThreadWatch::watchFenced (
        [&]
        {
            for (int i = 0; i < callbacks; ++i)
                callback->audioDeviceIOCallbackWithContext (ins, 2, outs, 2, 256, context);
        });
    // A trapped system call also ends the child with status 0, so this check passes then too; the
    // next one tells the two apart.
    EXPECT_EQ (report.ended, "ran through");
    EXPECT_EQ (report.systemCall, -1);
    // An exact match, 20 * 7 = 140: a lower count fails as well as a higher one.
    EXPECT_EQ (report.locks, callbacks * jucesLocksPerCallback);
    EXPECT_EQ (report.allocations, callbacks * jucesAllocationsPerCallback);
    // The child writes to its own copy of the buffers, so these samples come from the one call
    // made in this process.
    for (const auto sample : outLeft)
        ASSERT_TRUE (std::isfinite (sample));
}
