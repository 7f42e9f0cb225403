#include "external_opener.h"

#include <juce_core/juce_core.h>

// Elsewhere the system's shell opens the address and reaps what it starts; the answer is
// known at once.
namespace Quill
{
int ExternalOpener::start (const juce::String& address)
{
    const bool opened = juce::File::isAbsolutePath (address) ? juce::File (address).startAsProcess()
                                                             : juce::URL (address).launchInDefaultBrowser();
    return opened ? 0 : -1;
}

ExternalOpener::Outcome ExternalOpener::poll (int)
{
    return Outcome::opened;
}

void ExternalOpener::release (int) {}
} // namespace Quill
