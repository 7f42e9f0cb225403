#include "clap_plugin.h"

namespace Quill
{
// The same chunk the other formats store.
bool ClapPlugin::saveState (const clap_ostream* stream)
{
    if (! isMainThread() || stream == nullptr)
        return false;
    // The parameter state's copy of the values follows the listeners.
    tellListenersOfHostChanges();
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    const auto* bytes = static_cast<const char*> (chunk.getData());
    size_t written = 0;
    while (written < chunk.getSize())
    {
        const int64_t n = stream->write (stream, bytes + written, chunk.getSize() - written);
        if (n <= 0)
            return false;
        written += (size_t) n;
    }
    return true;
}

bool ClapPlugin::loadState (const clap_istream* stream)
{
    if (! isMainThread() || stream == nullptr)
        return false;
    juce::MemoryOutputStream chunk;
    char buffer[4096];
    for (;;)
    {
        const int64_t n = stream->read (stream, buffer, sizeof (buffer));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        chunk.write (buffer, (size_t) n);
        if (chunk.getDataSize() > (size_t) std::numeric_limits<int>::max() / 2)
            return false;
    }
    // The restored values reach the host by its rescan, not as the editor's changes.
    applyingOnMainThread = true;
    const bool restored = base->restoreState (chunk.getData(), (int) chunk.getDataSize());
    applyingOnMainThread = false;
    if (restored && hostParams != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);
    return restored;
}

void ClapPlugin::setOffline (bool offline)
{
    processor->setNonRealtime (offline);
}
} // namespace Quill
