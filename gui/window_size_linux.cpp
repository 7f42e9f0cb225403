#include "window_size.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Quill::WindowSize
{
void setFixedSizeHints (juce::ComponentPeer& peer, juce::Rectangle<int> size)
{
    const auto window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    if (window == 0 || size.isEmpty())
        return;

    // A connection of our own: JUCE keeps its display to itself, and hints are a property
    // of the window that any client may set.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    // Hosts that embed an X11 window (suil, which jalv and others use) take the base
    // size as the window's natural size and the minimum as its smallest; without them
    // they fall back to the first size the window had.
    XSizeHints hints {};
    hints.flags = PSize | PMinSize | PMaxSize | PBaseSize;
    hints.width = hints.min_width = hints.max_width = hints.base_width = size.getWidth();
    hints.height = hints.min_height = hints.max_height = hints.base_height = size.getHeight();
    XSetWMNormalHints (display, window, &hints);
    XCloseDisplay (display); // flushes
}
} // namespace Quill::WindowSize
