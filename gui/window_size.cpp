#include "window_size.h"

namespace Quill::WindowSize
{
void followScaleChange (juce::AudioProcessorEditor& editor)
{
    juce::MessageManager::callAsync (
        [safeEditor = juce::Component::SafePointer<juce::AudioProcessorEditor> (&editor)]
        {
            if (safeEditor == nullptr)
                return;
            safeEditor->getTopLevelComponent()->repaint();
            if (safeEditor->processor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
                announceToLv2Host (*safeEditor);
        });
}

namespace
{
    // The editor's size in screen pixels: its logical size times every scale between it
    // and the screen.
    juce::Rectangle<int> physicalSize (juce::AudioProcessorEditor& editor)
    {
        auto* top = editor.getTopLevelComponent();
        auto* peer = editor.getPeer();
        const auto inTop = top->getLocalArea (&editor, editor.getLocalBounds()).toDouble();
        const double scale =
            (double) top->getDesktopScaleFactor() * (peer != nullptr ? peer->getPlatformScaleFactor() : 1.0);
        return { juce::roundToInt (inTop.getWidth() * scale), juce::roundToInt (inTop.getHeight() * scale) };
    }
} // namespace

void announceToLv2Host (juce::AudioProcessorEditor& editor)
{
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;

    // JUCE's first paint of a window sets its bounds again, which replaces the hints:
    // let that happen first.
    peer->performAnyPendingRepaintsNow();

    // The wrapper passes a size on to the host only when the editor's bounds change:
    // a step out and back makes it ask the host to resize (and set its window's size).
    const auto bounds = editor.getBounds();
    editor.setBounds (bounds.withHeight (bounds.getHeight() + 1));
    editor.setBounds (bounds);

    // The host reads the hints when it handles that request; set them after the
    // wrapper's own resize, which replaces them.
    setFixedSizeHints (*peer, physicalSize (editor));
}
} // namespace Quill::WindowSize
