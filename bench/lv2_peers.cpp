#include "lv2_peers.h"

#include <cmath>

namespace bench
{
namespace
{
    const std::string corvane = "https://plugins.quillfen.example/corvane";
    const std::string copyThrough = "https://plugins.quillfen.example/bench/copy-through";

    std::string corvaneParameter (const char* name)
    {
        return corvane + ":" + name;
    }
} // namespace

Lv2Settings Lv2Family::instance (bool stereoTrack, bool keyed) const
{
    Lv2Settings settings = stereoTrack ? stereo : mono;
    if (keyed)
    {
        settings.ports.insert (settings.ports.end(), keyPorts.begin(), keyPorts.end());
        settings.patches.insert (settings.patches.end(), keyPatches.begin(), keyPatches.end());
    }
    return settings;
}

std::vector<Lv2Family> compressorFamilies()
{
    // darc's ratio is the dB of reduction per dB over the threshold: 1 - 1/4.
    const std::vector<std::pair<std::string, float>> darc {
        { "threshold", -20.0f }, { "Ratio", 0.75f }, { "attack", 0.005f }, { "release", 0.1f }
    };
    const std::vector<std::pair<std::string, float>> zam {
        { "thr", -20.0f }, { "rat", 4.0f }, { "att", 5.0f }, { "rel", 100.0f }
    };
    // Corvane's parameters are normalised: threshold 48 v - 48 dB, ratio position 1/6 is
    // 4:1, attack 0.5 * 80^v ms, release 0.075 * 20^v s. Its LV2 is stereo only, so a mono
    // track feeds its one channel to both inputs, as hosts do.
    const Lv2Settings corvaneSettings { "Corvane",
                                        corvane,
                                        {},
                                        { { corvaneParameter ("Threshold"), 28.0f / 48.0f },
                                          { corvaneParameter ("Ratio"), 1.0f / 6.0f },
                                          { corvaneParameter ("Attack"), (float) (std::log (10.0) / std::log (80.0)) },
                                          { corvaneParameter ("Release"),
                                            (float) (std::log (0.1 / 0.075) / std::log (20.0)) } } };
    const Lv2Settings copy { "copy-through", copyThrough, {}, {} };
    return {
        { "x42 darc",
          { "x42 darc (stereo)", "http://gareus.org/oss/lv2/darc#stereo", darc, {} },
          { "x42 darc (mono)", "http://gareus.org/oss/lv2/darc#mono", darc, {} },
          {},
          {} },
        { "ZamComp",
          { "ZamCompX2", "urn:zamaudio:ZamCompX2", zam, {} },
          { "ZamComp", "urn:zamaudio:ZamComp", zam, {} },
          { { "sidech", 1.0f } },
          {} },
        { "Corvane", corvaneSettings, corvaneSettings, {}, { { corvaneParameter ("Ext SC"), 1.0f } } },
        { "copy-through", copy, copy, {}, {} },
    };
}
} // namespace bench
