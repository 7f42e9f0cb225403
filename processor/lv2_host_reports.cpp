#include "base_processor.h"

#include <algorithm>

namespace Quill
{
// JUCE's LV2 wrapper sends a parameter's patch:Set only when the plug-in changes it, and
// answers no patch:Get: a host that reads the values (jalv, Ardour's property store) would
// not learn the ones it started with or got back from a restored state. Each parameter is
// reported once; the wrapper sends its current value with the next block.
void BaseProcessor::reportValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;
    for (auto* parameter : getParameters())
        if (reportHostMeters || std::find (hostMeters.begin(), hostMeters.end(), parameter) == hostMeters.end())
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

// Ardour 7 knows only the writable properties of an LV2 plug-in and logs a warning at each
// patch:Set for any other: for a meter, once a block. Its programs (the editor, its headless
// Lua session) live in its own folder; JUCE's host check knows only the editor's name.
bool BaseProcessor::hostReadsMeters() const
{
    return ! (
        wrapperType == wrapperType_LV2
        && (juce::PluginHostType().isArdour() || juce::PluginHostType::getHostPath().containsIgnoreCase ("ardour")));
}
} // namespace Quill
