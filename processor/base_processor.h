#pragma once

#include "ab_slots.h"
#include "base_dsp.h"
#include "preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace Quill
{
class UndoHistory;

// The framework's audio processor: owns the DSP object, the parameters, the factory
// programs and the state chunk. It never touches samples itself: per block it forwards
// changed parameter values to the DSP and then hands it the whole buffer.
class BaseProcessor : public juce::AudioProcessor
{
public:
    static constexpr int maxParameters = 64;
    static constexpr int maxHostMeters = 64;
    static constexpr int maxPrograms = 32;

    explicit BaseProcessor (const BusesProperties& buses);
    ~BaseProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // setStateInformation, telling whether the chunk passed its checks (nothing changes
    // where it did not), for formats that report that to the host.
    bool restoreState (const void* data, int sizeInBytes);

    // The plug-in format's name, as the editor shows it: JUCE's, unless a front end of the
    // framework's own, which JUCE knows nothing of, named its format. Message thread.
    juce::String formatName() const;
    void setFormatName (const juce::String& name) { ownFormatName = name; }

    //==============================================================================
    virtual void createParameters() = 0;
    virtual void parameterChanged (int index, float value);
    virtual void createPresets();
    // Sets a parameter (normalised value) as one complete user gesture. Out-of-range
    // indices are ignored.
    virtual void setParameterValue (int index, float value);

    // Forwards every parameter that drifted by at least 1e-4 from the value last sent
    // (all of them after a format change), then pushes the host meters. Audio thread.
    void updateParameters();

    // Under LV2, tells the host every parameter's current value (after preparation and
    // after a restore); elsewhere nothing. Message thread.
    void reportValuesToLv2Host();
    // Whether the host is told the meters' values each block.
    bool hostReadsMeters() const;

    //==============================================================================
    using TextFromValue = std::function<juce::String (float value, int maximumLength)>;
    using ValueFromText = std::function<float (const juce::String& text)>;

    void createFloatParameter_ (int index, const juce::String& name, float defaultValue,
                                const juce::AudioParameterFloatAttributes& attributes, int versionHint);
    void createFloatParameter (int index, const juce::String& name, float defaultValue, TextFromValue toText,
                               ValueFromText fromText, int versionHint, bool isMeta);
    void createFloatParameter (int index, const juce::String& name, float defaultValue, float minimum, float maximum,
                               const juce::String& label, int versionHint, bool isMeta);
    void createChoicesParameter (int index, const juce::String& name, const juce::StringArray& choices,
                                 int defaultIndex, int versionHint, bool isMeta);
    void createHostMeterParameter (int meterIndex, const juce::String& name);

    void addPreset (int index, juce::String name, const float* values, int numValues);

    //==============================================================================
    // Cleared by every block on the audio thread while the message thread selects programs.
    std::atomic<bool> ignoreNextProgramChange { true };
    // Until this time (juce::Time::getMillisecondCounterHiRes) or the next block, a program
    // change is taken for the one that hosts send along with a restored state.
    std::atomic<double> restoreGuardEndMs { 0.0 };
    static constexpr double restoreGuardMs = 1000.0;
    // A program chosen before any audio applies this much later, unless a state is restored
    // meanwhile.
    static constexpr int programDeferralMs = 200;
    // Lets the next program change through: the user chose it.
    void clearProgramGuards();
    bool forceParameterUpdate = false;
    juce::String ownFormatName;
    std::array<juce::String, maxHostMeters> hostMeterIds;
    std::array<juce::RangedAudioParameter*, maxHostMeters> hostMeters {}; // owned by parameterState
    int numHostMeters = 0;
    bool reportHostMeters = true; // hostReadsMeters(), found once at preparation
    // Read each block from the parameters' own atomic values, which every format sets before
    // any listener hears of it: a format may tell the listeners later, on the message thread.
    std::array<juce::RangedAudioParameter*, maxParameters> parameterObjects {}; // owned by parameterState
    std::array<float, maxParameters> lastSentValues {};
    // The same parameters by their own types, whose stored values read without a virtual
    // call or a conversion: a block converts and compares only the values that moved since
    // the block before (NaN until the first block, so that each is looked at once).
    std::array<const juce::AudioParameterFloat*, maxParameters> floatParameters {};
    std::array<const juce::AudioParameterChoice*, maxParameters> choiceParameters {};
    std::array<float, maxParameters> lastRawValues {};
    int numParameters = 0;
    std::array<Preset, maxPrograms> presets;
    int numPrograms = 0;
    int currentProgram = 0;
    juce::String presetPickedInEditor; // the name the editor's preset bar showed last, if any. Message thread.
    std::unique_ptr<BaseDsp> dsp;
    juce::AudioProcessorValueTreeState parameterState;
    std::array<juce::String, maxParameters> parameterIds;
    // The editor's two settings and its undo history: kept here so that they outlive the
    // editor's window. Message thread.
    ABSlots abSlots;
    juce::ValueTree pendingSlots; // read from a state while it is being restored
    std::unique_ptr<UndoHistory> undoHistory;
    std::atomic<double> lastSampleRate { 0.0 };
    std::atomic<int> lastBlockSize { 0 };
    std::atomic<int> lastNumInputChannels { 0 };
    std::atomic<int> lastNumOutputChannels { 0 };
    // What the audio thread last did, for the editor: blocks counted (wrapping), the last
    // block's size (0 since the last preparation until a block comes) and whether the host
    // bypassed it.
    std::atomic<unsigned> blocksProcessed { 0 };
    std::atomic<int> lastProcessedBlockSize { 0 };
    std::atomic<bool> lastBlockBypassed { false };
    int lastNumMainInputChannels = 0; // of the main bus; the rest of the inputs are side chain

private:
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer);
    template <typename Sample>
    void processBypassed (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi);
    void noteBlock (int numSamples, bool bypassed);
    bool formatChanged (double sampleRate, int samplesPerBlock, int ins, int outs, int mainIns) const;
    void registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter, float lastSent);
    float rawValue (size_t index) const;
    void prepareRestoredState (juce::ValueTree& restored);
    static void setAsGesture (juce::RangedAudioParameter& parameter, float value);
    void applyProgramValues (int program);

    struct DeferredProgram : juce::Timer
    {
        explicit DeferredProgram (BaseProcessor& processor)
            : owner (processor)
        {
        }
        void timerCallback() override;
        BaseProcessor& owner;
        std::atomic<int> index { -1 }; // the program to apply; -1 for none
    };
    DeferredProgram deferredProgram { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};
} // namespace Quill
