#pragma once

// An LV2 host on lilv, as small as the checks need: the bundle this build made (or the one
// CORVANE_HOSTED_LV2 names) loaded alone, one instance with every port connected to
// buffers of its own, run as a host runs it, and its state saved and restored.
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include "lv2_urid_map.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Lv2Host
{
using UridMap = Lv2UridMap;

class World
{
public:
    explicit World (int maxBlock);
    ~World();
    World (const World&) = delete;
    World& operator= (const World&) = delete;

    const LilvPlugin* plugin() const { return found; }

    LilvWorld* world = lilv_world_new();
    UridMap urids;
    LV2_URID_Map map { &urids, UridMap::map };
    LV2_URID_Unmap unmap { &urids, UridMap::unmap };
    const LV2_Feature* const* features() const { return featureList; }

private:
    const LilvPlugin* found = nullptr;
    int32_t block;
    float rate = 48000.0f;
    int32_t sequenceSize = 1 << 16;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature {};
    LV2_Feature bounded {};
    const LV2_Feature* featureList[5] {};
};

class Instance
{
public:
    Instance (World& world, double sampleRate, int maxBlock);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool ok() const { return instance != nullptr; }
    size_t parameterCount() const { return parameters.size(); }
    // One block of `samples`, a sine in every audio input; the atom input carries the
    // parameter messages asked for since the last block, if any.
    void run (int samples);
    // Asks for every parameter the plug-in lists as writable to be set, at the next run,
    // to `fraction` of its range. Called where run() is: it is the host's audio-thread side.
    void setEveryParameter (double fraction);
    // Every output sample of the last block is finite and not subnormal.
    std::string outputFault (int samples) const;

    LilvState* saveState();
    void restoreState (const LilvState* state);
    std::string stateText (const LilvState* state);

    // The control inputs' values, by port index, as the host holds them.
    std::vector<float> controls;
    std::vector<uint32_t> controlInputs;

private:
    void findParameters();
    static const void* portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    World& world;
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> audioInputs;
    std::vector<std::vector<float>> audioOutputs;
    std::vector<std::unique_ptr<uint8_t[]>> atoms;
    std::vector<std::pair<uint32_t, bool>> atomPorts; // index in atoms, is input
    int64_t position = 0;
    LV2_URID sequence = 0; // found before any run: the map allocates
    LV2_URID chunk = 0;
    LV2_URID patchSet = 0, patchProperty = 0, patchValue = 0;
    LV2_Atom_Forge forge {};
    struct Parameter
    {
        LV2_URID property;
        float minimum, maximum, pending;
    };
    std::vector<Parameter> parameters;
    bool parametersPending = false;
    int block;
};
} // namespace Lv2Host
