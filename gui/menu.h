#pragma once

#include "external_opener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill
{
class BaseEditor;
class Knob;

// The editor's settings menu: knob mode, knob sensitivity and UI size, stored per user
// in a small JSON file, and the commands (manual, about, information, preset listing).
class Menu
{
public:
    enum MenuChoice
    {
        knobModeLinear = 1,
        knobModeCircular = 2,
        sensitivityNormal = 3,
        sensitivityMedium = 4,
        sensitivityLow = 5,
        uiSizeXS = 6,
        uiSizeS = 7,
        uiSizeM = 8,
        uiSizeL = 9,
        uiSizeXL = 10,
        uiSizeXXL = 11,
        checkForUpdates = 12,
        openManual = 13,
        showAbout = 14,
        showInfo = 15,
        savePresetItem = 16,
        loadPresetItem = 17,
        undoItem = 18,
        redoItem = 19,
        copyAToB = 20,
        copyBToA = 21,
        typeValueItem = 22
    };

    explicit Menu (BaseEditor& owner);
    virtual ~Menu();

    void show();
    // The menu with the knob's own item first.
    void showForKnob (Knob& knob);
    static juce::PopupMenu withKnobItems (const juce::PopupMenu& menu);
    juce::PopupMenu build() const;
    void handleChoice (int itemId);

    // Applies a knob or size setting to this menu's editor.
    void applySetting (MenuChoice choice);
    void setKnobMode (MenuChoice choice);
    void setKnobSensitivity (MenuChoice choice);
    void setUiSize (MenuChoice choice);
    void saveSettings();
    void loadSettings();
    void savePreset();
    void loadPreset();

    // Opens a web page, or shows its address where nothing could.
    void openWebPage (const juce::String& address);

    static juce::String defaultSettingsPath();

    BaseEditor& editor;
    MenuChoice knobMode = knobModeLinear;
    MenuChoice knobSensitivity = sensitivityNormal;
    MenuChoice uiSize = uiSizeM;
    std::unique_ptr<juce::DynamicObject> settings;
    juce::String settingsPath;

private:
    // Loading presets, undo and A/B (menu_edit_items.cpp).
    void addEditItems (juce::PopupMenu& menu) const;
    void handleEditChoice (int itemId);
    void openManualPage();
    void showInformation();

    void openOrShow (const juce::String& address, const juce::String& failureMessage);
    juce::PopupMenu sizesThatFit() const;

    std::unique_ptr<juce::FileChooser> chooser; // alive until its callback has run
    ExternalOpener opener;

    JUCE_DECLARE_NON_COPYABLE (Menu)
};
} // namespace Quill
