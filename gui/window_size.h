#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What follows a change of the GUI size, which JUCE applies to every window through the
// global scale factor without repainting or telling a host.
namespace Quill::WindowSize
{
// Once the change has reached the window (on a later message): repaints the window,
// whose added strips would otherwise stay black until something moves over them, and
// tells an LV2 host the window's new size.
void followScaleChange (juce::AudioProcessorEditor& editor);

// Tells the LV2 host that embeds the editor the size its window needs. JUCE's LV2 wrapper
// reports the editor's logical size, which the global scale factor does not change,
// and only when the editor's bounds change; the host's window then keeps its old size
// and cuts the panel off or leaves empty space around it.
void announceToLv2Host (juce::AudioProcessorEditor& editor);

// The platform's part: gives the native window the size hints by which an embedding
// host learns its fixed size (X11: the minimum, maximum and base size). Does nothing
// where hosts are told otherwise.
void setFixedSizeHints (juce::ComponentPeer& peer, juce::Rectangle<int> size);
} // namespace Quill::WindowSize
