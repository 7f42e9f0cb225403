#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Corrects the dsp.ttl that JUCE 7's LV2 helper writes, where it misdescribes what JUCE's
// own LV2 wrapper does:
// - A discrete parameter's patch value is its plain value (the wrapper converts it with the
//   parameter's range, so a choice takes its index), but its scale points are written as
//   normalised values. They are moved into the parameter's range.
// - Every parameter is listed as writable. Parameters the plug-in only reports (meters) are
//   taken out of patch:writable and stay in patch:readable.
// - Audio inputs of every input group but the main one are marked lv2:isSideChain, as the
//   wrapper feeds them to the processor's side-chain bus.
// And in manifest.ttl, the UI's ui:noUserResize is repeated from ui.ttl: hosts that read
// only the manifest for a UI (jalv through lilv) otherwise give its fixed-size window a
// resizable frame, which then never shrinks to a smaller size the UI asks for.
// Units are left out: every float parameter's value is 0 to 1, its unit exists only in the
// plug-in's own texts.
namespace Quill::Lv2Description
{
struct Changes
{
    std::vector<std::string> outputOnly; // labels (rdfs:label) of parameters the host must not write
};

struct Report
{
    int scalePointsMoved = 0;
    int parametersMadeOutputOnly = 0;
    int sideChainPorts = 0;
};

struct Error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The corrected text. Correcting a corrected text changes nothing. Throws Error when the text
// is not shaped the way JUCE's helper writes it, or names no parameter with a requested label.
std::string correct (const std::string& dspTtl, const Changes& changes, Report* report = nullptr);

// The manifest with the UI features that ui.ttl lists as optional and hosts read from the
// manifest (ui:noUserResize) repeated in the UI's statement. Repeating twice changes
// nothing. Throws Error when the manifest describes no UI.
std::string repeatUiFeatures (const std::string& manifestTtl, const std::string& uiTtl);
} // namespace Quill::Lv2Description
