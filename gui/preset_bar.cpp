/*
 * Draws the footer's preset list and loads what is picked from it. The list mixes two kinds of
 * item, told apart by ID: programs use their index plus 1, the user's listing files start at
 * firstListingId. Opening the box calls refill(), which rebuilds the items and `listings`
 * together; a pick calls chosen(), which maps the selection back to a program or a file. Updates
 * made by code pass dontSendNotification, so that they do not load a preset. The picked name is
 * kept in the processor, where the next editor finds it.
 */
#include "preset_bar.h"

#include "CommonBinaryData.h"
#include "base_processor.h"
#include "panel_palette.h"
#include "product_info.h"
#include "user_presets.h"

namespace Quill
{
namespace
{
    namespace Palette = PanelPalette;

    // Capitals of 7 pixels at 100 %, as on the panel.
    constexpr float textHeight = 13.5f;
    constexpr int textLeft = 7, arrowWidth = 7, arrowRight = 7, textToArrow = 6;
    constexpr float corner = 3.0f;

    void drawPlate (juce::Graphics& g, juce::Rectangle<float> plate)
    {
        g.setGradientFill (juce::ColourGradient (Palette::plateTop, 0.0f, plate.getY(), Palette::plateBottom, 0.0f,
                                                 plate.getBottom(), false));
        g.fillRoundedRectangle (plate, corner);
        g.setGradientFill (juce::ColourGradient (Palette::rimTop, 0.0f, plate.getY(), Palette::rimBottom, 0.0f,
                                                 plate.getBottom(), false));
        // Reduced by half a pixel because the 1-pixel stroke is centred on its path; the rim then
        // lies wholly inside the plate.
        g.drawRoundedRectangle (plate.reduced (0.5f), corner, 1.0f);
    }

    // A small triangle pointing down: the list opens below.
    void drawArrow (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink)
    {
        const float right = box.getRight() - (float) arrowRight, left = right - (float) arrowWidth;
        // The triangle is 7 wide and 0.6 * 7 = 4.2 high, so starting 2.1 above the centre puts it
        // halfway up the box.
        const float top = box.getCentreY() - 0.3f * (float) arrowWidth;
        juce::Path arrow;
        arrow.addTriangle (left, top, right, top, 0.5f * (left + right), top + 0.6f * (float) arrowWidth);
        g.setColour (ink);
        g.fillPath (arrow);
    }
} // namespace

PresetBarLook::PresetBarLook()
    : typeface (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::OpenSans_Regular_ttf,
                                                         (size_t) CommonBinaryData::OpenSans_Regular_ttfSize))
{
    setColour (juce::ComboBox::textColourId, Palette::ink);
    setColour (juce::PopupMenu::backgroundColourId, Palette::plateTop);
    setColour (juce::PopupMenu::textColourId, Palette::ink);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.withAlpha (0.35f));
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::ink);
}

void PresetBarLook::drawPlate (juce::Graphics& g, juce::Rectangle<float> plate)
{
    // The Quill:: prefix picks the free function above; without it the name would find this
    // method, which would call itself without end.
    Quill::drawPlate (g, plate);
}

juce::Rectangle<int> PresetBarLook::textArea (juce::Rectangle<int> box)
{
    // 20 pixels go on the right (7 + 7 + 6) and 7 on the left: a box 200 wide leaves 173 for the
    // name.
    return box.withTrimmedLeft (textLeft).withTrimmedRight (arrowRight + arrowWidth + textToArrow);
}

juce::Font PresetBarLook::textFont() const
{
    return juce::Font (typeface).withHeight (textHeight);
}

void PresetBarLook::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                  juce::ComboBox& box)
{
    const juce::Rectangle<float> plate (0.0f, 0.0f, (float) width, (float) height);
    drawPlate (g, plate);
    // `true` counts the child label as well, which covers the text area.
    const bool lit = isButtonDown || box.isMouseOver (true);
    drawArrow (g, plate, lit ? Palette::ink : Palette::footerInk);
}

juce::Font PresetBarLook::getComboBoxFont (juce::ComboBox&)
{
    return textFont();
}

// The name gets the whole text area, unsqueezed: every name is short enough for it.
void PresetBarLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (textArea (box.getLocalBounds()));
    label.setBorderSize ({});
    label.setFont (textFont());
    label.setJustificationType (juce::Justification::centredLeft);
    label.setMinimumHorizontalScale (1.0f);
}

// Where the label would write a name, in the banner's quieter ink.
void PresetBarLook::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (Palette::footerInk);
    g.setFont (textFont());
    g.drawText (box.getTextWhenNothingSelected(), label.getBounds(), label.getJustificationType(), false);
}

juce::Font PresetBarLook::getPopupMenuFont()
{
    return textFont();
}

PresetManager::PresetManager (BaseProcessor& owner)
    : processor (owner)
{
    presetBox.setLookAndFeel (&look);
    presetBox.setTextWhenNothingSelected ("No preset Selected");
    // The programs have to be in the box before setText() below, which selects the item whose text
    // matches.
    addPrograms();
    // The processor outlives the editor: a reopened editor shows the preset picked here.
    if (processor.presetPickedInEditor.isNotEmpty())
        presetBox.setText (processor.presetPickedInEditor, juce::dontSendNotification);
    presetBox.onChange = [this] { chosen(); };
    // Read when the list opens, so that a preset saved in another instance shows.
    presetBox.onOpen = [this] { refill(); };
    addAndMakeVisible (presetBox);
}

void PresetManager::addPrograms()
{
    // A ComboBox uses ID 0 for no selection, hence the + 1: index 0 becomes ID 1. An index of 1000
    // would already collide with firstListingId.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        presetBox.addItem (shownName (processor.presets[(size_t) i].name), processor.presets[(size_t) i].index + 1);
}

void PresetManager::refill()
{
    // clear() also empties the shown text, so it is read first.
    const auto shownText = presetBox.getText();
    presetBox.clear (juce::dontSendNotification);
    addPrograms();
    listings = UserPresets::listingsIn (UserPresets::defaultFolder());
    if (! listings.isEmpty())
        presetBox.addSectionHeading ("Your presets");
    // The ID carries the position in `listings`: the third file gets 1003, and chosen() takes 1001
    // off to find listings[2] again.
    for (int i = 0; i < listings.size(); ++i)
        presetBox.addItem (UserPresets::shownName (listings[i]), firstListingId + i);
    // Selects the item of that name again, if it is still there.
    if (shownText.isNotEmpty())
        presetBox.setText (shownText, juce::dontSendNotification);
}

void PresetManager::chosen()
{
    processor.presetPickedInEditor = presetBox.getText();
    const int id = presetBox.getSelectedId();
    if (id >= firstListingId)
    {
        if (auto* editor = getParentComponent())
            UserPresets::tell (*editor, UserPresets::load (processor, listings[id - firstListingId]));
        return;
    }
    // JUCE gives -1 when the shown text is no item's: the first program.
    UserPresets::chooseProgram (processor, presetBox.getSelectedItemIndex());
}

void PresetBox::showPopup()
{
    // The base class builds the popup from the items present, so they are refilled before it runs.
    if (onOpen)
        onOpen();
    juce::ComboBox::showPopup();
}

PresetManager::~PresetManager()
{
    presetBox.setLookAndFeel (nullptr);
}

void PresetManager::resized()
{
    presetBox.setBounds (getLocalBounds());
}

juce::String PresetManager::shownName (const juce::String& programName)
{
    // For a product called "Corvane", "Corvane - Init" becomes "Init"; a name without the prefix
    // is returned whole.
    const auto prefix = ProductInfo::name() + " - ";
    return programName.startsWith (prefix) ? programName.substring (prefix.length()) : programName;
}
} // namespace Quill
