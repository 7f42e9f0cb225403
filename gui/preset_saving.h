#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class Component;
}

// What happens once the user has picked a file in the "Save Preset..." dialog: a
// question before anything existing is replaced, and a message when the listing could
// not be written. The dialogs are passed in, so that the steps can be checked without
// a display.
namespace Quill::PresetSaving
{
struct Dialogs
{
    // Asks a yes-or-no question; calls onYes only if the user agrees.
    std::function<void (const juce::String& question, const std::function<void()>& onYes)> ask;
    // Tells the user something went wrong.
    std::function<void (const juce::String& message)> tell;
};

// Writes the listing to the chosen file (with the listing extension when its name has
// none), asking first when something stands at that path.
void save (const juce::File& chosen, const juce::String& listing, const Dialogs& dialogs);

// The dialogs as message boxes on the screen.
Dialogs onScreen (juce::Component* parent);
} // namespace Quill::PresetSaving
