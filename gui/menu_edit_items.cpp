/*
 * Adds the preset-loading, undo and A/B items to the menu and carries them out. handleEditChoice()
 * is where handleChoice() sends the IDs it has no case for, so both sides have to use the same
 * MenuChoice values. Undo, redo and A/B copying act on the processor directly, while loading first
 * goes through an asynchronous file dialog.
 */
#include "ab_slots.h"
#include "base_editor.h"
#include "base_processor.h"
#include "menu.h"
#include "preset_listing_file.h"
#include "undo_history.h"
#include "user_presets.h"

namespace Quill
{
void Menu::addEditItems (juce::PopupMenu& menu) const
{
    // The processor must have its undo history before a menu is built. Undo and Redo are enabled
    // by its state at this moment; an open popup does not follow later changes.
    auto& history = *editor.processor.undoHistory;
    menu.addItem (loadPresetItem, "Load Preset...");
    menu.addSeparator();
    menu.addItem (undoItem, "Undo", history.canUndo());
    menu.addItem (redoItem, "Redo", history.canRedo());
    menu.addSeparator();
    menu.addItem (copyAToB, "Copy A to B");
    menu.addItem (copyBToA, "Copy B to A");
}

void Menu::handleEditChoice (int itemId)
{
    auto& processor = editor.processor;
    switch (itemId)
    {
        case loadPresetItem: loadPreset(); break;
        case undoItem: processor.undoHistory->undo(); break;
        case redoItem: processor.undoHistory->redo(); break;
        case copyAToB: AB::copy (processor, ABSlots::a, ABSlots::b); break;
        case copyBToA: AB::copy (processor, ABSlots::b, ABSlots::a); break;
        default: break; // dismissed
    }
}

void Menu::loadPreset()
{
    chooser = std::make_unique<juce::FileChooser> ("Load Preset...", UserPresets::defaultFolder(),
                                                   PresetListingFile::filePattern());
    chooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor)] (const juce::FileChooser& fc)
        {
            if (safeEditor == nullptr)
                return;
            // The dialog's picture may stay where it covered the window.
            safeEditor->getTopLevelComponent()->repaint();
            // A cancelled dialog gives an empty File, and nothing is loaded.
            if (const auto file = fc.getResult(); file != juce::File())
                UserPresets::tell (*safeEditor, UserPresets::load (safeEditor->processor, file));
        });
}
} // namespace Quill
