#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
// A message box holding an address (a web page, a file's path) in a field the user can
// select and copy from, for when nothing on the system could open it.
void showAddressMessage (juce::Component* parent, const juce::String& message, const juce::String& address);
} // namespace Quill
