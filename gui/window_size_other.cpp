#include "window_size.h"

namespace Quill::WindowSize
{
// Elsewhere JUCE's wrappers size the host's window from the editor's bounds alone.
void setFixedSizeHints (juce::ComponentPeer&, juce::Rectangle<int>) {}
} // namespace Quill::WindowSize
