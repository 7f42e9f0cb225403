#pragma once

// What JUCE 7.0.5 lacks or does differently from JUCE 8, reproduced once here. Each
// helper builds with both versions, so moving to JUCE 8 means deleting what it provides.

#include "approximately_equal.h" // JUCE 7's approximatelyEqual: other tolerances, no NaN rule

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#if JUCE_MODULE_AVAILABLE_juce_audio_processors
#include <juce_audio_processors/juce_audio_processors.h>
#endif

// One step of JUCE's own message loop, which tests use to deliver posted messages:
// runDispatchLoopUntil needs modal loops, which the plug-in builds leave out. JUCE 8 moved
// the function into its detail namespace.
namespace juce
{
#if JUCE_MAJOR_VERSION >= 8
namespace detail
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#else
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
#endif
} // namespace juce

namespace Quill::compat
{
// Delivers one message from the system queue, waiting for one unless told to return when
// none is pending; false when none was delivered.
inline bool dispatchNextSystemMessage (bool returnIfNoPendingMessages = true)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::detail::dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages);
#else
    return juce::dispatchNextMessageOnSystemQueue (returnIfNoPendingMessages);
#endif
}

// Multi-line JSON, two-space indent, non-ASCII characters as \u escapes, doubles in
// full: the layout JUCE 7 writes, asked of JUCE 8's JSON::FormatOptions.
inline void writeJsonObject (juce::DynamicObject& object, juce::OutputStream& out)
{
#if JUCE_MAJOR_VERSION >= 8
    object.writeAsJSON (out,
                        juce::JSON::FormatOptions {}
                            .withSpacing (juce::JSON::Spacing::multiLine)
                            .withEncoding (juce::JSON::Encoding::ascii)
                            .withMaxDecimalPlaces (0)
                            .withIndentLevel (0));
#else
    object.writeAsJSON (out, 0, false, 0);
#endif
}

// Width of a text's string bounds in a font: JUCE 8's GlyphArrangement::getStringBounds.
inline float stringBoundsWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringBounds (font, text).getWidth();
#else
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
#endif
}

#if JUCE_MODULE_AVAILABLE_juce_audio_processors
// Every plug-in format this build can host: JUCE 8.0.9 moved this out of the format
// manager (8.0.6 still has the member).
inline void addDefaultPluginFormats (juce::AudioPluginFormatManager& manager)
{
#if JUCE_MAJOR_VERSION * 10000 + JUCE_MINOR_VERSION * 100 + JUCE_BUILDNUMBER >= 80009
    juce::addDefaultFormatsToManager (manager);
#else
    manager.addDefaultFormats();
#endif
}
#endif
} // namespace Quill::compat
