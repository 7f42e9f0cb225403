#pragma once

// What the LV2 benchmarks share: a minimal LV2 host on lilv (URID map, block-length
// options) and one running plug-in instance with every port connected, fed as a track of
// a mixer feeds it.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include "lv2_urid_map.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench
{
constexpr double sampleRate = 48000;

// A plug-in and its settings, as control-port values or as patch:Set messages of
// normalised values (for plug-ins whose parameters are properties).
struct Lv2Settings
{
    std::string name, uri;
    std::vector<std::pair<std::string, float>> ports;   // symbol, value
    std::vector<std::pair<std::string, float>> patches; // property URI, value
};

using UridMap = Lv2UridMap;

// The world with every installed plug-in and the bundles this build makes, and the
// features handed to each instance: fixed blocks of one length.
class Lv2Host
{
public:
    explicit Lv2Host (int blockSize);
    ~Lv2Host();
    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

    LV2_URID id (const char* uri) { return UridMap::map (&urids, uri); }

    LilvWorld* world = lilv_world_new();
    UridMap urids;
    LV2_URID_Map map { &urids, UridMap::map };
    const int32_t block;
    const LV2_Feature* const* features() const { return featureList; }

private:
    LV2_URID_Unmap unmap { &urids, UridMap::unmap };
    float rate = (float) sampleRate;
    int32_t sequenceSize = 1 << 16;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map }, unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature fixed { LV2_BUF_SIZE__fixedBlockLength, nullptr };
    const LV2_Feature* featureList[6] {};
};

// How a track feeds an instance: one or two main channels (a mono track feeds its one
// channel to every main input of a stereo plug-in), and a key signal on the side-chain
// inputs or silence.
struct Feed
{
    int mainChannels = 2;
    bool keyed = false;
};

// One instance with every port connected: main inputs, side-chain inputs (ports marked
// lv2:isSideChain), the first two audio outputs into buffers of its own, any others into
// scratch; control ports at their defaults or the settings; atom inputs that take the
// settings as patch:Set messages in the first block.
class Lv2Instance
{
public:
    Lv2Instance (Lv2Host& host, const Lv2Settings& settings, Feed feed = {});
    ~Lv2Instance();
    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    bool ok() const { return instance != nullptr; }
    const Lv2Settings& settings() const { return plugin; }

    // One block: main[0] (and main[1] for two channels) and the key, each of the host's
    // block length.
    void run (const float* const* main, const float* key);

    const std::vector<float>& outputLeft() const { return outL; }

    // What the host allocated for this instance's ports, in bytes.
    size_t hostBytes() const;

private:
    void sendSettings (Lv2Host& host);
    void prepareSequences();

    Lv2Settings plugin;
    Feed feed;
    LilvInstance* instance = nullptr;
    int block;
    std::vector<float> controls, silence, scratch, outL, outR;
    std::vector<uint32_t> mainPorts, keyPorts;
    std::vector<std::unique_ptr<uint8_t[]>> atomBuffers;
    std::vector<std::pair<LV2_Atom_Sequence*, bool>> sequences; // buffer, is input
    LV2_Atom_Sequence* control = nullptr;                       // the input that takes messages
    bool pendingMessages = false;
    LV2_URID sequenceType = 0, chunkType = 0;
};

double median (std::vector<double> v);
} // namespace bench
