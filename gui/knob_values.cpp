/*
 * Shows a knob's value beside it and lets the user type a new one. Mouse and slider events from
 * attached knobs lead to the readout, and a knob's request to type swaps the readout for the entry
 * field. Two pointers hold the state, the knob shown and the knob typed for, and at most one of
 * them is set: typing clears the first and blocks the readout until it ends. Both become null by
 * themselves when their knob is deleted. Every end of typing passes through one function, which
 * alone writes to the parameter.
 */
#include "knob_values.h"

#include "base_editor.h"
#include "base_processor.h"
#include "panel_palette.h"

namespace Quill
{
namespace Palette = PanelPalette;

namespace
{
    // A knob's legend sits just below its 96-pixel square, about as wide: the plate
    // covers it whole rather than half of it, and leaves the scale's numbers free.
    constexpr int legendBelowSquare = 4, legendWidth = 100;
    // The field is never narrower than the legend it covers, even when the readout's text is
    // short.
    constexpr int minimumEntryWidth = legendWidth;

    juce::Point<int> legendCentre (const Knob& knob)
    {
        const auto square = knob.getBoundsInParent();
        return { square.getCentreX(), square.getBottom() + legendBelowSquare };
    }

    Knob* knobOf (const juce::MouseEvent& e)
    {
        // Null when the event belongs to some other component, which the mouse handlers then
        // ignore.
        return dynamic_cast<Knob*> (e.eventComponent);
    }

    // Texts copied from the manual carry its typographic minus.
    juce::String plainMinus (const juce::String& text)
    {
        return text.replace (juce::String::charToString ((juce::juce_wchar) 0x2212), "-");
    }
} // namespace

KnobValues::KnobValues (BaseEditor& owner)
    : editor (owner)
{
    entry.setFont (readout.font());
    entry.setJustification (juce::Justification::centred);
    entry.setSelectAllWhenFocused (true);
    entry.setColour (juce::TextEditor::backgroundColourId, Palette::plateTop);
    entry.setColour (juce::TextEditor::textColourId, Palette::ink);
    entry.setColour (juce::TextEditor::outlineColourId, Palette::rimBottom);
    entry.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    entry.setColour (juce::TextEditor::highlightColourId, Palette::accent.withAlpha (0.45f));
    entry.setColour (juce::TextEditor::highlightedTextColourId, Palette::ink);
    entry.setColour (juce::CaretComponent::caretColourId, Palette::ink);
    entry.setIndents (4, 2);
    // Only Return applies the text; Escape and a lost focus discard it.
    entry.onReturnKey = [this] { finishTyping (true); };
    entry.onEscapeKey = [this] { finishTyping (false); };
    entry.onFocusTakenAway = [this] { finishTyping (false); };
    entry.setVisible (false);
}

KnobValues::~KnobValues() = default;

void ValueEntry::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    // A direct change means that code moved the focus, not a click or the Tab key. A field that is
    // already hidden must not take it back, so it goes on to the callback.
    if (cause == focusChangedDirectly && isShowing())
    {
        // Deferred so that the focus change under way can finish first. By then the field may be
        // deleted or hidden, hence both checks.
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<ValueEntry> (this)]
            {
                if (safe != nullptr && safe->isShowing())
                    safe->grabKeyboardFocus();
            });
        return;
    }
    if (onFocusTakenAway)
        onFocusTakenAway();
}

void KnobValues::attach (Knob& knob)
{
    // False leaves out events from the knob's own child components.
    knob.addMouseListener (this, false);
    knob.addListener (this);
    knob.onTypeValueRequest = [this, safeKnob = juce::Component::SafePointer<Knob> (&knob)]
    {
        if (safeKnob != nullptr)
            startTyping (*safeKnob);
    };
}

// Undoes all three links made by attaching. The knob keeps plain pointers to this object, so one
// that outlives it has to be detached first.
void KnobValues::detach (Knob& knob)
{
    knob.removeMouseListener (this);
    knob.removeListener (this);
    knob.onTypeValueRequest = nullptr;
}

// The knob's component ID is its parameter's ID; an empty or unknown one gives null, and such a
// knob gets neither readout nor field.
juce::RangedAudioParameter* KnobValues::parameterOf (Knob& knob) const
{
    const auto id = knob.getComponentID();
    return id.isEmpty() ? nullptr : editor.processor.parameterState.getParameter (id);
}

juce::String KnobValues::textOf (Knob& knob) const
{
    auto* parameter = parameterOf (knob);
    if (parameter == nullptr)
        return {};
    const auto text = parameter->getCurrentValueAsText();
    const auto unit = parameter->getLabel();
    // The unit is added only when the parameter's text lacks it: "3.5" with unit "dB" becomes "3.5
    // dB", while "3.5 dB" stays as it is.
    return unit.isEmpty() || text.endsWith (unit) ? text : text + " " + unit;
}

juce::Rectangle<int> KnobValues::panelArea() const
{
    return editor.getLocalBounds().withTrimmedBottom (editor.footerHeight);
}

void KnobValues::showFor (Knob& knob)
{
    if (typingFor != nullptr)
        return;
    const auto text = textOf (knob);
    if (text.isEmpty())
        return;
    shownFor = &knob;
    readout.show (text, legendCentre (knob), legendWidth, panelArea());
}

void KnobValues::hideUnlessHeld (Knob& knob)
{
    // All three must hold: a knob left earlier must not hide the readout of the next one, and a
    // drag that strays off the knob keeps its readout until release.
    if (shownFor == &knob && ! knob.isMouseButtonDown() && ! knob.isMouseOver())
    {
        readout.hide();
        shownFor = nullptr;
    }
}

void KnobValues::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* knob = knobOf (e))
        showFor (*knob);
}

void KnobValues::mouseExit (const juce::MouseEvent& e)
{
    if (auto* knob = knobOf (e))
        hideUnlessHeld (*knob);
}

void KnobValues::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* knob = knobOf (e))
        showFor (*knob);
}

void KnobValues::mouseUp (const juce::MouseEvent& e)
{
    if (auto* knob = knobOf (e))
    {
        // Released outside the knob: the readout goes once the press has ended.
        juce::MessageManager::callAsync (
            [this, safeKnob = juce::Component::SafePointer<Knob> (knob)]
            {
                if (safeKnob != nullptr)
                    hideUnlessHeld (*safeKnob);
            });
    }
}

void KnobValues::sliderValueChanged (juce::Slider* slider)
{
    // The value moves under the readout: a drag, the wheel, automation while hovered.
    if (slider == shownFor.getComponent() && readout.isVisible())
        showFor (*shownFor);
}

void KnobValues::startTyping (Knob& knob)
{
    if (parameterOf (knob) == nullptr)
        return;
    // Shown and hidden at once only to have the readout work out its place, which the field then
    // takes over.
    readout.show (textOf (knob), legendCentre (knob), legendWidth, panelArea());
    readout.hide();
    shownFor = nullptr;
    typingFor = &knob;

    auto area = readout.getBounds();
    // A readout 60 wide at x 10 widens around its centre to 100 at x -10, and is then pushed back
    // to x 0 to stay on the panel.
    if (area.getWidth() < minimumEntryWidth)
        area = area.withSizeKeepingCentre (minimumEntryWidth, area.getHeight()).constrainedWithin (panelArea());
    entry.setBounds (area);
    entry.setText (textOf (knob), false);
    entry.setVisible (true);
    entry.toFront (true);
    entry.grabKeyboardFocus();
    entry.selectAll();
}

void KnobValues::finishTyping (bool apply)
{
    // Also stops the second call that comes when hiding the field takes its focus away.
    if (typingFor == nullptr)
        return;
    // Looked up before the pointer is cleared, and the pointer is cleared before the field is
    // hidden, so that the loss of focus this causes finds nothing left to end.
    auto* parameter = parameterOf (*typingFor);
    typingFor = nullptr;
    entry.setVisible (false);
    if (apply && parameter != nullptr)
    {
        // The parameter turns the text into its normalised value from 0 to 1, the form the host is
        // notified in. The gesture around it marks the entry as one complete edit.
        const auto value = parameter->getValueForText (plainMinus (entry.getText().trim()));
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}
} // namespace Quill
