#pragma once

#include <string>
#include <vector>

// The LV2 bundle's description (dsp.ttl, manifest.ttl, ui.ttl), written from the plug-in's
// own data rather than taken from JUCE's helper, whose text changes from release to release
// and misdescribes what JUCE's LV2 wrapper does. What it writes follows the wrapper:
// - A parameter's patch value is its plain value (the wrapper converts it with the parameter's
//   range), so a choice's scale points are its indices.
// - Parameters the plug-in only reports (meters) are readable, not writable.
// - Audio inputs outside the main input bus are marked lv2:isSideChain, as the wrapper feeds
//   them to the processor's side-chain bus.
// - The ports come in the wrapper's order: audio inputs, audio outputs, the atom input and
//   output, then latency, free-wheeling and enabled.
// - manifest.ttl repeats the UI's ui:noUserResize from ui.ttl: hosts that read only the
//   manifest for a UI (jalv through lilv) otherwise give its fixed-size window a resizable
//   frame, which then never shrinks to a smaller size the UI asks for.
// Units are left out: every float parameter's value is 0 to 1, its unit exists only in the
// plug-in's own texts.
namespace Quill::Lv2Description
{
struct Parameter
{
    std::string id;    // the parameter's ID, from which its URI follows
    std::string label; // its name
    double defaultValue = 0.0, minimum = 0.0, maximum = 1.0;
    std::vector<std::string> choices; // a discrete parameter's texts, at minimum, minimum + 1, ...
    bool writable = true;
};

struct Bus
{
    std::string name;
    int channels = 2; // 1 (mono) or 2 (left, right)
};

struct Plugin
{
    std::string uri, name, description, maker, homepage, email, version;
    std::string binary; // the library's file name in the bundle
    std::string kind;   // an LV2 plug-in class beside lv2:Plugin ("CompressorPlugin"), or none
    std::vector<Parameter> parameters;
    std::vector<Bus> inputs, outputs; // the main bus first
    std::vector<std::string> programs;
    bool fixedSizeUi = true;
};

// A parameter's URI within the plug-in's (plug:...): its ID with each character outside
// [A-Za-z0-9_-] written as _ and two hex digits, as JUCE's wrapper maps it.
std::string parameterName (const std::string& id);

std::string dspTtl (const Plugin& plugin);
std::string manifestTtl (const Plugin& plugin);
std::string uiTtl (const Plugin& plugin);
} // namespace Quill::Lv2Description
