#pragma once

#include "base_processor.h"
#include "clap_event_loop.h"
#include "clap_gui.h"
#include "clap_output_events.h"

#include <clap/clap.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Quill
{
// One instance of the product's processor behind CLAP's plug-in interface. The processor
// is driven as the other formats drive it: parameter values set between sub-blocks, the
// whole buffer (main input, then side chain) handed over in place.
class ClapPlugin : private juce::AudioProcessorListener
{
public:
    ClapPlugin (const clap_host* host, const clap_plugin_descriptor* descriptor);
    ~ClapPlugin() override;

    static ClapPlugin& from (const clap_plugin* plugin) { return *static_cast<ClapPlugin*> (plugin->plugin_data); }

    clap_plugin plugin {};
    const clap_host* const host;

    // Lifecycle (clap_plugin_lifecycle.cpp)
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void reset();
    clap_process_status process (const clap_process* process);

    // Parameters (clap_parameters.cpp)
    uint32_t parameterCount() const;
    bool parameterInfo (uint32_t index, clap_param_info* info) const;
    bool parameterValue (clap_id id, double* value) const;
    bool valueToText (clap_id id, double value, char* text, uint32_t size) const;
    bool textToValue (clap_id id, const char* text, double* value) const;
    void flush (const clap_input_events* in, const clap_output_events* out);

    // Audio ports and their configurations (clap_ports.cpp)
    uint32_t portCount (bool isInput) const;
    bool portInfo (uint32_t index, bool isInput, clap_audio_port_info* info) const;
    uint32_t configCount() const { return (uint32_t) configs.size(); }
    bool configInfo (uint32_t index, clap_audio_ports_config* config) const;
    bool selectConfig (clap_id id);

    // State (clap_state.cpp)
    bool saveState (const clap_ostream* stream);
    bool loadState (const clap_istream* stream);
    void setOffline (bool offline);

    // The editor (clap_gui.cpp), on the main thread.
    bool createGui();
    void destroyGui() { editorWindow.reset(); }
    ClapGui* gui() const { return editorWindow.get(); }

    void onFd (int fd) { eventLoop->onFd (fd); }
    void onTimer (clap_id timer);

    // The host's changes, applied on the audio thread, told to the parameters' listeners
    // (the editor among them) here: main thread.
    void tellListenersOfHostChanges();

    bool isMainThread() const;
    bool isAudioThread() const;

    juce::AudioProcessor& getProcessor() { return *processor; }

    // A bus configuration: the main pair's channels and the side chain's (0: none).
    struct Config
    {
        int mainChannels;
        int sideChainChannels;
    };

private:
    juce::RangedAudioParameter* parameter (clap_id id) const;
    bool isMeter (clap_id id) const;
    void applyEvent (const clap_event_header* event);
    void noteHostChange (clap_id id);
    void applyEvents (const clap_input_events* in, uint32_t& next, uint32_t untilFrame);
    void processSpan (uint32_t start, uint32_t length);
    void sendOutputEvents (const clap_output_events* out);
    bool applyConfig (const Config& config);
    void findConfigs();

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    bool fromHostOrAudio() const;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<juce::AudioProcessor> processor;
    BaseProcessor* base = nullptr;
    std::unique_ptr<ClapEventLoop> eventLoop;
    const clap_host_thread_check* threadCheck = nullptr;
    const clap_host_params* hostParams = nullptr;

    std::vector<Config> configs;
    Config current { 2, 2 };

    // Audio-thread state, sized in activate.
    std::vector<float> sideChainCopy;
    std::array<float*, 8> channels {};
    std::array<float*, 8> spanChannels {};
    int numChannels = 0;
    uint32_t maxFrames = 0;
    juce::AudioBuffer<float> span;
    juce::MidiBuffer noMidi;
    std::array<float, BaseProcessor::maxHostMeters> lastMeterValues {};

    // Changes the host makes are not echoed back to it: the audio thread's are told apart
    // by its id, the main thread's by this flag.
    std::atomic<std::thread::id> audioThread {};
    bool applyingOnMainThread = false;
    // Which parameters the host changed since the listeners were last told. Set on any
    // thread, cleared on the main thread.
    std::array<std::atomic<bool>, BaseProcessor::maxParameters> hostChanged {};
    std::atomic<bool> anyHostChanged { false };
    ClapOutputEvents editorEvents;
    std::unique_ptr<ClapGui> editorWindow;
};
} // namespace Quill
