#pragma once

#include <clap/clap.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A CLAP host of the tests' own: loads a bundle, creates its first plug-in and offers the
// host extensions a plug-in may ask for, recording what the plug-in asks of them.
class ClapTestHost
{
public:
    explicit ClapTestHost (const std::string& bundlePath);
    ~ClapTestHost();

    bool loaded() const { return plugin != nullptr; }
    std::string error;

    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;
    const clap_plugin* plugin = nullptr;

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    // Parameters by name; CLAP_INVALID_ID where there is none.
    clap_id parameterId (const std::string& name) const;
    clap_param_info parameterInfo (clap_id id) const;
    double value (clap_id id) const;
    std::string text (clap_id id, double value) const;

    std::vector<uint8_t> saveState() const;
    bool loadState (const std::vector<uint8_t>& bytes) const;

    // Host extensions' records.
    int flushRequests = 0;
    int callbackRequests = 0;
    int valueRescans = 0;
    std::vector<int> registeredFds;
    std::vector<clap_id> timers;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    bool inProcess = false;
    std::thread::id mainThread = std::this_thread::get_id();

    clap_host host {};

private:
    void* module = nullptr;
};

// Events a test hands to process or flush, kept in time order.
struct TestEventList
{
    std::vector<clap_event_param_value> values;
    clap_input_events input {};
    void add (uint32_t time, clap_id id, double value);
    const clap_input_events* events();
};

// What a plug-in sent to the host.
struct RecordedEvents
{
    struct Event
    {
        uint16_t type;
        uint32_t time;
        clap_id id;
        double value;
    };
    std::vector<Event> events;
    clap_output_events output {};
    RecordedEvents();
};

// Audio through an activated plug-in: main ports of `mainChannels`, a side-chain input of
// `sideChainChannels` (0: none), blocks of `blockSize`.
class TestProcessing
{
public:
    TestProcessing (ClapTestHost& host, int mainChannels, int sideChainChannels, int blockSize, double sampleRate);
    ~TestProcessing();
    bool active = false;

    // Input per channel (main, then side chain) in, main output out, one block.
    clap_process_status run (std::vector<std::vector<float>>& mainIo, std::vector<std::vector<float>>& sideChain,
                             const clap_input_events* events, RecordedEvents* output = nullptr);

private:
    ClapTestHost& host;
    int64_t steadyTime = 0;
    std::vector<float*> inPointers, outPointers, sideChainPointers;
    std::vector<std::vector<float>> outputCopy;
};
