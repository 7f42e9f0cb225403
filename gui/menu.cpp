/*
 * Builds the settings popup, shows it without blocking, and turns the item ID that comes back into
 * a setting change or a command. IDs 1 to 11 are settings: handleChoice() hands them to each menu
 * in openMenus(), and the menu that was used then writes the settings file. The IDs above those go
 * to commands of this editor. Popups and file dialogs report back later, so their callbacks hold a
 * SafePointer to the editor and reach the menu through it.
 */
#include "menu.h"

#include "address_message.h"
#include "base_editor.h"
#include "editor_texts.h"
#include "manual_location.h"
#include "menu_choices.h"
#include "preset_listing_file.h"
#include "preset_saving.h"
#include "product_info.h"
#include "web_addresses.h"
#include "window_on_screen.h"
#include "window_size.h"

namespace Quill
{
namespace C = MenuChoices;

// A closed popup or dialog can leave its picture on the window until something repaints
// there: the X server does not always expose what it covered.
static void repaintWindowOf (juce::Component& component)
{
    component.getTopLevelComponent()->repaint();
}

// The menus of every editor open in this process (on the message thread): a setting
// picked in one window reaches the others at once.
static juce::Array<Menu*>& openMenus()
{
    static juce::Array<Menu*> menus;
    return menus;
}

Menu::Menu (BaseEditor& owner)
    : editor (owner)
    , settings (std::make_unique<juce::DynamicObject>())
    , settingsPath (defaultSettingsPath())
{
    openMenus().add (this);
}

Menu::~Menu()
{
    // The list holds plain pointers: without this, a setting picked in another window would call
    // applySetting() on a destroyed menu.
    openMenus().removeFirstMatchingValue (this);
}

void Menu::applySetting (MenuChoice choice)
{
    // The range tests rely on the enum keeping each group's IDs together and in this order: 1 to
    // 2, 3 to 5, 6 to 11. ID 7, for example, fails the first two tests and reaches setUiSize(); an
    // ID outside the groups changes nothing.
    if (choice >= knobModeLinear && choice <= knobModeCircular)
        setKnobMode (choice);
    else if (choice >= sensitivityNormal && choice <= sensitivityLow)
        setKnobSensitivity (choice);
    else if (choice >= uiSizeXS && choice <= uiSizeXXL)
        setUiSize (choice);
}

juce::String Menu::defaultSettingsPath()
{
    // %APPDATA% on Windows, ~/.config on Linux: spelt with the system's own separators.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("QuillfenAudio")
        .getChildFile ("settings.json")
        .getFullPathName();
}

template <size_t N>
static juce::PopupMenu submenu (const std::array<C::Choice, N>& choices, int current)
{
    juce::PopupMenu menu;
    for (const auto& c : choices)
        menu.addItem (c.id, c.text, true, c.id == current);
    return menu;
}

// The GUI sizes at which the editor fits the screen it is on (the first screen before it
// is shown); with no screen known, all of them. The size in use stays on offer.
juce::PopupMenu Menu::sizesThatFit() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display =
        editor.isShowing() ? displays.getDisplayForRect (editor.getScreenBounds()) : displays.getPrimaryDisplay();
    // The displays' areas are divided by the global scale: back to the screen's pixels.
    const double globalScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    juce::PopupMenu menu;
    for (const auto& c : C::uiSizes)
    {
        // A size that does not fit is greyed out, not left out. The user area is multiplied back
        // first: at a global scale of 1.5, an area reported as 1280 x 720 is compared as 1920 x
        // 1080.
        const bool fits = display == nullptr || c.id == uiSize
            || WindowOnScreen::fits (editor.getLocalBounds(), c.amount,
                                     (display->userArea.toDouble() * globalScale).toNearestInt());
        menu.addItem (c.id, c.text, fits, c.id == uiSize);
    }
    return menu;
}

juce::PopupMenu Menu::build() const
{
    // JUCE reports 0 for a popup closed without a choice, so the item IDs start at 1.
    juce::PopupMenu menu;
    menu.addSubMenu ("Knob Mode", submenu (C::knobModes, knobMode));
    menu.addSubMenu ("Knob Sensitivity", submenu (C::sensitivities, knobSensitivity));
    menu.addSubMenu ("GUI Size", sizesThatFit());
    menu.addSeparator();
    menu.addItem (checkForUpdates, "Check for Updates...");
    menu.addItem (openManual, "Open Manual...");
    menu.addItem (showAbout, "About...");
    menu.addSeparator();
    menu.addItem (showInfo, "Plugin/DAW Info...");
    menu.addItem (savePresetItem, "Save Preset...");
    addEditItems (menu);
    return menu;
}

void Menu::show()
{
    build().showMenuAsync (juce::PopupMenu::Options(),
                           [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor)] (int itemId)
                           {
                               if (safeEditor == nullptr)
                                   return;
                               repaintWindowOf (*safeEditor);
                               safeEditor->menu.handleChoice (itemId);
                           });
}

juce::PopupMenu Menu::withKnobItems (const juce::PopupMenu& settings)
{
    juce::PopupMenu menu;
    menu.addItem (typeValueItem, "Type a Value...");
    menu.addSeparator();
    // The iterator does not descend into submenus (false): each submenu travels inside its parent
    // item, so descending would add its entries a second time at the top level.
    for (juce::PopupMenu::MenuItemIterator i (settings, false); i.next();)
        menu.addItem (i.getItem());
    return menu;
}

void Menu::showForKnob (Knob& knob)
{
    withKnobItems (build()).showMenuAsync (juce::PopupMenu::Options(),
                                           [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor),
                                            safeKnob = juce::Component::SafePointer<Knob> (&knob)] (int itemId)
                                           {
                                               if (safeEditor == nullptr)
                                                   return;
                                               repaintWindowOf (*safeEditor);
                                               // Dealt with here because handleChoice() does not
                                               // know which knob was meant and would do nothing
                                               // with this ID. The knob is checked apart from the
                                               // editor, as it may be gone while the editor
                                               // remains.
                                               if (itemId == typeValueItem)
                                               {
                                                   if (safeKnob != nullptr)
                                                       safeEditor->knobValues.startTyping (*safeKnob);
                                                   return;
                                               }
                                               safeEditor->menu.handleChoice (itemId);
                                           });
}

void Menu::handleChoice (int itemId)
{
    if (itemId >= knobModeLinear && itemId <= uiSizeXXL)
    {
        // This menu is in the list too, so its own settings object holds the new value before
        // saveSettings() runs.
        for (auto* open : openMenus())
            open->applySetting ((MenuChoice) itemId);
        saveSettings(); // picking the ticked item again rewrites the file too
        return;
    }

    switch (itemId)
    {
        case checkForUpdates: openWebPage (WebAddresses::accountPage()); break;
        case openManual: openManualPage(); break;
        case showAbout: editor.about.toFront (true); break;
        case showInfo: showInformation(); break;
        case savePresetItem: savePreset(); break;
        default: handleEditChoice (itemId); break;
    }
}

void Menu::setKnobMode (MenuChoice choice)
{
    // find() falls back to the first row for an ID outside the table, so the row's own ID is kept,
    // not `choice`: the field, the knobs and the stored string then agree.
    const auto& row = C::find (C::knobModes, choice);
    knobMode = row.id;
    const auto style = row.id == knobModeCircular ? juce::Slider::Rotary : juce::Slider::RotaryHorizontalVerticalDrag;
    // Sliders in the LinearVertical style keep it in both modes, and null entries in the list are
    // skipped.
    for (auto* knob : editor.knobs)
        if (knob != nullptr && knob->getSliderStyle() != juce::Slider::LinearVertical)
            knob->setSliderStyle (style);
    settings->setProperty (C::knobModeKey, row.stored);
}

void Menu::setKnobSensitivity (MenuChoice choice)
{
    const auto& row = C::find (C::sensitivities, choice);
    knobSensitivity = row.id;
    // The amount is the mouse travel in pixels for a knob's full range, so a larger number means
    // finer control: half the range takes about 108 pixels at Normal (215) and 185 at Low (370).
    for (auto* knob : editor.knobs)
        if (knob != nullptr)
            knob->setMouseDragSensitivity ((int) row.amount);
    settings->setProperty (C::sensitivityKey, row.stored);
}

void Menu::setUiSize (MenuChoice choice)
{
    const auto& row = C::find (C::uiSizes, choice);
    uiSize = row.id;
    // The scale factor belongs to the whole process, while followScaleChange() is called for one
    // editor; a size choice therefore has to go through each open menu, even though the later ones
    // set the same factor again.
    juce::Desktop::getInstance().setGlobalScaleFactor ((float) row.amount);
    WindowSize::followScaleChange (editor);
    settings->setProperty (C::uiSizeKey, row.stored);
}

void Menu::openManualPage()
{
    const auto name = ProductInfo::name();
    const auto local = ManualLocation::firstExisting (ManualLocation::localCandidates (name));
    if (local != juce::File())
        openOrShow (local.getFullPathName(), "Nothing on this system could open the manual. It is here:");
    else
        openOrShow (ManualLocation::webAddress (name).toString (false),
                    "No web browser could open the manual. Its address is:");
}

void Menu::openWebPage (const juce::String& address)
{
    openOrShow (address, "No web browser could open the page. Its address is:");
}

void Menu::openOrShow (const juce::String& address, const juce::String& failureMessage)
{
    // The texts are captured by value, as the references passed in may no longer be valid when the
    // callback runs.
    opener.open (address,
                 [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor), address, failureMessage]
                 {
                     if (safeEditor != nullptr)
                         showAddressMessage (safeEditor.getComponent(), failureMessage, address);
                 });
}

void Menu::showInformation()
{
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, ProductInfo::name(),
                                                 EditorTexts::information (editor.processor), &editor);
}

void Menu::savePreset()
{
    const auto initial = PresetListingFile::defaultFile (
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
        juce::File::getSpecialLocation (juce::File::userHomeDirectory), ProductInfo::name());
    chooser = std::make_unique<juce::FileChooser> ("Save Preset...", initial, PresetListingFile::filePattern());
    // No overwrite warning is requested from the dialog: PresetSaving::save() asks instead, once
    // the extension has been added and the final name is known.
    chooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
        [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor)] (const juce::FileChooser& fc)
        {
            if (safeEditor == nullptr)
                return;
            repaintWindowOf (*safeEditor); // the dialog's picture may stay where it covered the window
            const auto file = fc.getResult();
            // A cancelled dialog gives an empty File. The listing is composed now, so it describes
            // the editor after the dialog closed, not when it opened.
            if (file != juce::File())
                PresetSaving::save (file, EditorTexts::presetListing (*safeEditor),
                                    PresetSaving::onScreen (safeEditor.getComponent()));
        });
}
} // namespace Quill
