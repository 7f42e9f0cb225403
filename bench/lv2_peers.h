#pragma once

// The compressors the LV2 benchmarks run, each with the same settings: Threshold -20 dB,
// Ratio 4:1, Attack 5 ms, Release 100 ms.

#include "lv2_session.h"

#include <string>
#include <utility>
#include <vector>

namespace bench
{
// A compressor as a mixer uses it: its stereo and mono plug-ins and what keys it from its
// side-chain input (nothing where it has none: such an instance runs on its main input).
struct Lv2Family
{
    std::string name;
    Lv2Settings stereo, mono;
    std::vector<std::pair<std::string, float>> keyPorts, keyPatches;

    bool hasSideChain() const { return ! keyPorts.empty() || ! keyPatches.empty(); }
    // The settings of one instance: mono or stereo, keyed or not.
    Lv2Settings instance (bool stereoTrack, bool keyed) const;
};

// x42 darc, ZamComp (ZamCompX2 in stereo), Corvane and the copy-through plug-in, in that
// order.
std::vector<Lv2Family> compressorFamilies();
} // namespace bench
