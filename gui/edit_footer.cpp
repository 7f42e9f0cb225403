/*
 * Draws and runs a row of small buttons for undo, redo, choosing slot A or B, and copying one slot
 * to the other. The clicks and the keyboard shortcuts act on the processor's undo history and
 * slots, then call refresh(), which reads the state back from the processor. A timer calls
 * refresh() as well, so changes made elsewhere show up within about a tenth of a second. The undo
 * history must exist before the footer is built, because the constructor already refreshes.
 */
#include "edit_footer.h"

#include "ab_slots.h"
#include "base_processor.h"
#include "panel_palette.h"
#include "undo_history.h"

namespace Quill
{
namespace
{
    namespace Palette = PanelPalette;

    // resized() lays these out from the left: 24 + 4 + 24 + 10 + 26 + 26 + 4 + 38 + 4 + 38 = 198.
    // In a narrower footer the last buttons shrink, as removeFromLeft takes no more than is left.
    constexpr int gap = 4, groupGap = 10;
    constexpr int undoRedoWidth = 24, slotWidth = 26, copyWidth = 38;
    constexpr int refreshMs = 100; // the buttons follow the history whoever changed it

    // A short arrow pointing right, centred on (x, y).
    void drawArrowRight (juce::Graphics& g, float x, float y, float size)
    {
        juce::Path arrow;
        arrow.addArrow ({ x - 0.5f * size, y, x + 0.5f * size, y }, 1.2f, 0.55f * size, 0.45f * size);
        g.fillPath (arrow);
    }

    // Most of a circle, clockwise, ending in an arrowhead: redo; mirrored, undo.
    void drawTurn (juce::Graphics& g, juce::Rectangle<float> box)
    {
        const float r = 0.3f * box.getHeight();
        const auto c = box.getCentre();
        juce::Path arc;
        // JUCE measures these angles clockwise from the top, so the arc runs from lower left over
        // the top to lower right and leaves the bottom open. Its last point carries the arrowhead,
        // which points down.
        arc.addCentredArc (c.x, c.y, r, r, 0.0f, -2.2f, 2.2f, true);
        g.strokePath (arc, juce::PathStrokeType (1.3f));
        const auto tip = arc.getCurrentPosition();
        juce::Path head;
        head.addTriangle (tip.x - 3.0f, tip.y - 1.5f, tip.x + 3.0f, tip.y - 1.5f, tip.x, tip.y + 2.5f);
        g.fillPath (head);
    }
} // namespace

EditFooter::PlateButton::PlateButton (const juce::String& name, Face shownFace, const juce::String& shownLetters,
                                      PresetBarLook& l)
    : juce::Button (name)
    , face (shownFace)
    , letters (shownLetters)
    , look (l)
{
    setTooltip (name);
    setWantsKeyboardFocus (false);
}

void EditFooter::PlateButton::paintButton (juce::Graphics& g, bool highlighted, bool pressed)
{
    const auto plate = getLocalBounds().toFloat();
    PresetBarLook::drawPlate (g, plate);
    if (lit)
    {
        g.setColour (Palette::accent.withAlpha (0.45f));
        g.fillRoundedRectangle (plate.reduced (2.0f), 2.0f);
    }
    // A disabled button is never bright; it gets the footer ink at 40 percent even while lit or
    // under the mouse.
    const bool bright = isEnabled() && (lit || highlighted || pressed);
    g.setColour (isEnabled() ? (bright ? Palette::ink : Palette::footerInk) : Palette::footerInk.withAlpha (0.4f));
    g.setFont (look.textFont());
    const auto box = getLocalBounds().toFloat();
    switch (face)
    {
        case Face::letter: g.drawText (letters, getLocalBounds(), juce::Justification::centred, false); break;
        case Face::copy:
        {
            // At a width of 38 a third is about 12.7: the first letter is centred in 0 to 14.7,
            // the rest in 23.3 to 38, and an arrow about 9.7 long sits between them.
            const float third = box.getWidth() / 3.0f;
            g.drawText (letters.substring (0, 1), box.withWidth (third + 2.0f), juce::Justification::centred, false);
            g.drawText (letters.substring (1), box.withTrimmedLeft (2.0f * third - 2.0f), juce::Justification::centred,
                        false);
            drawArrowRight (g, box.getCentreX(), box.getCentreY(), 0.45f * third + 4.0f);
            break;
        }
        case Face::undo:
        case Face::redo:
        {
            // Drawn once, mirrored for undo.
            const auto mirror = face == Face::undo
                ? juce::AffineTransform::scale (-1.0f, 1.0f, box.getCentreX(), box.getCentreY())
                : juce::AffineTransform();
            // Restores the unmirrored drawing state when the case ends.
            juce::Graphics::ScopedSaveState saved (g);
            g.addTransform (mirror);
            drawTurn (g, box);
            break;
        }
    }
}

EditFooter::EditFooter (BaseProcessor& owner)
    : processor (owner)
{
    for (auto* button : { &undoButton, &redoButton, &aButton, &bButton, &copyAToBButton, &copyBToAButton })
        addAndMakeVisible (button);
    undoButton.onClick = [this]
    {
        processor.undoHistory->undo();
        refresh();
    };
    redoButton.onClick = [this]
    {
        processor.undoHistory->redo();
        refresh();
    };
    // switchSlots takes no target slot, so a click on the slot that is already live must not reach
    // it, or it would leave that slot.
    const auto choose = [this] (ABSlots::Slot slot)
    {
        if (processor.abSlots.live != slot)
            AB::switchSlots (processor);
        refresh();
    };
    // The handlers hold their own copy of choose, since the local one is gone when a click comes.
    aButton.onClick = [choose] { choose (ABSlots::a); };
    bButton.onClick = [choose] { choose (ABSlots::b); };
    copyAToBButton.onClick = [this]
    {
        AB::copy (processor, ABSlots::a, ABSlots::b);
        refresh();
    };
    copyBToAButton.onClick = [this]
    {
        AB::copy (processor, ABSlots::b, ABSlots::a);
        refresh();
    };
    refresh();
    startTimer (refreshMs);
}

EditFooter::~EditFooter()
{
    stopTimer();
}

void EditFooter::resized()
{
    auto area = getLocalBounds();
    undoButton.setBounds (area.removeFromLeft (undoRedoWidth));
    area.removeFromLeft (gap);
    redoButton.setBounds (area.removeFromLeft (undoRedoWidth));
    area.removeFromLeft (groupGap);
    aButton.setBounds (area.removeFromLeft (slotWidth));
    bButton.setBounds (area.removeFromLeft (slotWidth));
    area.removeFromLeft (gap);
    copyAToBButton.setBounds (area.removeFromLeft (copyWidth));
    area.removeFromLeft (gap);
    copyBToAButton.setBounds (area.removeFromLeft (copyWidth));
}

bool EditFooter::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    // Returning false lets the key travel on to other handlers. With the command key (Ctrl outside
    // macOS), Z undoes and Shift+Z or Y redoes; Shift+Y is passed on.
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;
    const auto letter = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());
    auto& history = *processor.undoHistory;
    if (letter == 'z' && ! mods.isShiftDown())
        history.undo();
    else if ((letter == 'z' && mods.isShiftDown()) || (letter == 'y' && ! mods.isShiftDown()))
        history.redo();
    else
        return false;
    refresh();
    // The shortcut counts as used even when the history had nothing to step to.
    return true;
}

void EditFooter::timerCallback()
{
    refresh();
}

void EditFooter::refresh()
{
    auto& history = *processor.undoHistory;
    // setEnabled does nothing when the state is unchanged, so the steady polling causes no
    // needless repaints here.
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    const bool aLive = processor.abSlots.live == ABSlots::a;
    if (aButton.lit != aLive)
    {
        aButton.lit = aLive;
        bButton.lit = ! aLive;
        aButton.repaint();
        bButton.repaint();
    }
}
} // namespace Quill
