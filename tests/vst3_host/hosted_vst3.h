#pragma once

// A VST3 host written on the interface headers alone: it opens the bundle's shared
// object, calls its entry and exit, and drives the component and controller as a host
// does, with buffers of its own in either precision.
#include "host_objects.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <memory>
#include <string>
#include <vector>

namespace Vst3Host
{
// The bundle this build made, unless CORVANE_HOSTED_VST3 names another.
std::string bundlePath();
std::string sharedObjectPath (const std::string& bundle);

class Module
{
public:
    explicit Module (const std::string& bundle);
    ~Module();
    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    // Calls the exit, then the entry again, keeping the shared object open.
    bool reenter();

    IPluginFactory* factory() const { return pluginFactory; }
    std::string error;
    bool entered = false;

private:
    void* handle = nullptr;
    IPluginFactory* pluginFactory = nullptr;
};

// The module of the bundle under test, opened once for the whole program.
Module& module();
HostApplication& hostApplication();

// One instance: component and controller created from the factory, initialised, and
// connected, the controller given the component's state.
class Plugin
{
public:
    explicit Plugin (Module& from = module());
    ~Plugin();
    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    bool ok() const { return processor != nullptr && controller != nullptr; }
    tresult setup (double sampleRate, int maxBlock, int32 precision = Vst::kSample32);
    tresult start (double sampleRate, int maxBlock, int32 precision = Vst::kSample32);
    void stop();
    // The arrangement read back from the bus, or -1 where there is no such bus.
    int channels (Vst::BusDirection direction, int bus);

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    ComponentHandler handler;

private:
    void connect (bool on);
};

// Buffers for the plug-in's buses (main in and side chain in, main out) in one precision,
// with the process data that points at them.
class Processing
{
public:
    Processing (Plugin& plugin, int32 precision, int maxBlock, int mainChannels = 2, int sideChannels = 2);

    // Runs one block; the input is `fill`'s signal unless silent.
    tresult run (int samples, Vst::IParameterChanges* changes = nullptr, bool silentInput = false);
    // Every output sample of the last block is finite and not subnormal.
    std::string outputFault (int samples) const;
    bool outputIsSilent (int samples) const;
    uint64 outputSilenceFlags() const { return outputs[0].silenceFlags; }

    Vst::ProcessData data;
    ParameterChanges outputChanges;

private:
    void fill (int samples, bool silent);
    template <typename Sample>
    std::vector<Sample*> pointers (std::vector<std::vector<Sample>>& channels);

    Plugin& plugin;
    int32 precision;
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<double>> doubles;
    std::vector<float*> floatPointers;
    std::vector<double*> doublePointers;
    Vst::AudioBusBuffers inputs[2] {};
    Vst::AudioBusBuffers outputs[1] {};
    Vst::ProcessContext context {};
    int64 position = 0;
};
} // namespace Vst3Host
